// The print preview shown inside a frame: the pages a printing view would print, one or two at a
// time, with the ribbon in its print-preview mode while any preview is open and the page numbers
// on the main frame's message line.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>

#include "platform/ui/View.h"

class KVAppRibbonBar;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;

namespace kvp {
class FrameWindow;
} // namespace kvp

// What a printing view prints: its pages on a printer (or a preview of one).
class KVAppPrintSource {
public:
    virtual ~KVAppPrintSource() = default;
    // Lays the pages out for the printer's page; the page count (0: nothing to print).
    virtual int BeginPrinting(QPrinter& printer) = 0;
    // Draws page `page` (from 1).
    virtual void PrintPage(int page, QPainter& painter, bool preview) = 0;
    virtual void EndPrinting() = 0;
    // "Page %u" and "Pages %u-%u" on two lines.
    virtual QString GetPageDescription() const;
};

class KVAppPrintPreviewView : public kvp::View {
public:
    // Ribbon commands of the preview.
    static constexpr uint32_t kClosePreview = 0xE300;
    static constexpr uint32_t kOneTwoPages = 0xE301;
    static constexpr uint32_t kNextPage = 0xE302;
    static constexpr uint32_t kPreviousPage = 0xE303;
    static constexpr uint32_t kPrint = 0xE304;
    static constexpr uint32_t kZoomIn = 0xE305;
    static constexpr uint32_t kZoomOut = 0xE306;
    // The ribbon button's large image: one page shown, two pages shown.
    static constexpr int kOnePageImage = 5;
    static constexpr int kTwoPagesImage = 4;

    // Opens the preview of the source in the frame in place of its active view. False (with
    // "Command failed." shown and the frame unchanged) when there is nothing to preview.
    static bool StartPrintPreview(kvp::FrameWindow& frame, std::unique_ptr<KVAppPrintSource> source);
    // Prints the source's pages: through the print dialog when asked, else on the default
    // printer. False when cancelled, when there is nothing to print or printing failed.
    static bool PrintPages(KVAppPrintSource& source, QWidget* parent, bool askPrinter);
    // How many previews are open in the process.
    static int GetOpenCount();
    // Closes every open preview; false when none was open.
    static bool CloseOpenPreviews();

    ~KVAppPrintPreviewView() override;

    // Closes the preview: the frame shows the view it showed before.
    void ClosePreview();
    // One or two pages side by side.
    void SetPagesShown(int pages);
    int GetPagesShown() const { return m_pagesShown; }
    int GetCurrentPage() const;
    int GetPageCount() const;
    void GoToPage(int page);
    // The message-line text for the current page: "Page 3" or "Pages 3-4".
    QString GetPageText() const;
    QPrintPreviewWidget* GetPreviewWidget() const { return m_preview; }

private:
    KVAppPrintPreviewView(kvp::FrameWindow& frame, std::unique_ptr<KVAppPrintSource> source, int pageCount);
    void RegisterCommands();
    void PaintPages(QPrinter* printer);
    void ShowPageNumber();
    void UpdatePagesButton();

    kvp::FrameWindow& m_frame;
    QPointer<kvp::View> m_previousView;
    std::unique_ptr<KVAppPrintSource> m_source;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview = nullptr;
    KVAppRibbonBar* m_ribbon = nullptr;
    int m_pageCount = 0;
    int m_pagesShown = 1;
    bool m_closing = false;
};
