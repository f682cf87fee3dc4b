// The in-frame print preview and the ribbon's print-preview mode.
#include "app/KVAppPrintPreviewView.h"

#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <vector>

#include "app/KVAppMainFrame.h"
#include "app/KVAppStatusBar.h"
#include "app/KVOstrandApp.h"
#include "app/ribbon/KVAppRibbonBar.h"
#include "app/ribbon/KVAppRibbonButton.h"
#include "core/string/KVString.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardMessageBox.h"

namespace {

constexpr uint32_t kCommandFailed = 61705;
const QString kPreviewCategory = QStringLiteral("Print Preview");

int g_openCount = 0;
std::vector<KVAppPrintPreviewView*> g_open;

// What the ribbon showed before it entered its print-preview mode.
struct RibbonState {
    std::vector<KVAppRibbonCategory*> shown;
    KVAppRibbonCategory* active = nullptr;
};
RibbonState g_ribbonState;

KVAppMainFrame* MainFrame()
{
    KVOstrandApp* app = KVOstrandApp::Get();
    return app ? app->GetMainFrame() : nullptr;
}

KVAppRibbonCategory* FindPreviewCategory(KVAppRibbonBar& ribbon)
{
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i)
        if (KVAppRibbonCategory* category = ribbon.GetCategory(i); category && category->GetName() == kPreviewCategory)
            return category;
    return nullptr;
}

// The ribbon shows only the preview's category while a preview is open.
void EnterRibbonPreviewMode(KVAppRibbonBar& ribbon)
{
    KVAppRibbonCategory* preview = FindPreviewCategory(ribbon);
    if (!preview)
        preview = ribbon.AddPrintPreviewCategory();
    g_ribbonState = RibbonState{{}, ribbon.GetActiveCategory()};
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i) {
        KVAppRibbonCategory* category = ribbon.GetCategory(i);
        if (category && category != preview && category->IsVisible()) {
            g_ribbonState.shown.push_back(category);
            category->SetVisible(false);
        }
    }
    preview->SetVisible(true);
    ribbon.SetActiveCategory(preview, true);
    if (KVAppMainFrame* frame = MainFrame())
        ribbon.BindCommands(frame->GetCommands());
    ribbon.RecalcLayout();
    ribbon.update();
}

void LeaveRibbonPreviewMode(KVAppRibbonBar& ribbon)
{
    if (KVAppRibbonCategory* preview = FindPreviewCategory(ribbon))
        preview->SetVisible(false);
    for (KVAppRibbonCategory* category : g_ribbonState.shown)
        if (ribbon.IndexOf(category) >= 0)
            category->SetVisible(true);
    KVAppRibbonCategory* active = g_ribbonState.active;
    ribbon.SetActiveCategory(active && ribbon.IndexOf(active) >= 0 ? active : nullptr, true);
    g_ribbonState = RibbonState{};
    ribbon.RecalcLayout();
    ribbon.update();
}

} // namespace

QString KVAppPrintSource::GetPageDescription() const
{
    return QStringLiteral("Page %u\nPages %u-%u");
}

int KVAppPrintPreviewView::GetOpenCount()
{
    return g_openCount;
}

bool KVAppPrintPreviewView::CloseOpenPreviews()
{
    bool closed = false;
    for (KVAppPrintPreviewView* preview : std::vector<KVAppPrintPreviewView*>(g_open))
        if (!preview->m_closing) {
            preview->ClosePreview();
            closed = true;
        }
    return closed;
}

bool KVAppPrintPreviewView::StartPrintPreview(kvp::FrameWindow& frame, std::unique_ptr<KVAppPrintSource> source)
{
    int pageCount = 0;
    if (source) {
        QPrinter probe(QPrinter::ScreenResolution);
        probe.setOutputFormat(QPrinter::PdfFormat);
        pageCount = source->BeginPrinting(probe);
        source->EndPrinting();
    }
    if (pageCount <= 0) {
        KVString text;
        text.LoadString(kCommandFailed);
        kvp::ShowMessageBox(&frame, text.IsEmpty() ? std::string("Command failed.") : text.ToUtf8(), std::string());
        return false;
    }
    auto* view = new KVAppPrintPreviewView(frame, std::move(source), pageCount);
    frame.AddView(view, std::string());
    frame.SetActiveView(view);
    view->setFocus();
    view->ShowPageNumber();
    return true;
}

KVAppPrintPreviewView::KVAppPrintPreviewView(kvp::FrameWindow& frame, std::unique_ptr<KVAppPrintSource> source,
                                             int pageCount)
    : kvp::View(nullptr, &frame), m_frame(frame), m_source(std::move(source)), m_pageCount(pageCount)
{
    setObjectName(QStringLiteral("KVAppPrintPreviewView"));
    m_previousView = frame.GetActiveView();
    ++g_openCount;
    g_open.push_back(this);
    if (KVAppMainFrame* main = MainFrame()) {
        m_ribbon = main->GetRibbonBar();
        if (m_ribbon && g_openCount == 1)
            EnterRibbonPreviewMode(*m_ribbon);
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    layout->addWidget(m_preview);
    QObject::connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
                     [this](QPrinter* printer) { PaintPages(printer); });
    QObject::connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    m_preview->updatePreview();
    RegisterCommands();
}

KVAppPrintPreviewView::~KVAppPrintPreviewView()
{
    --g_openCount;
    std::erase(g_open, this);
    if (m_ribbon && g_openCount == 0 && MainFrame() && MainFrame()->GetRibbonBar() == m_ribbon)
        LeaveRibbonPreviewMode(*m_ribbon);
}

void KVAppPrintPreviewView::RegisterCommands()
{
    OnCommand(kClosePreview, [this](uint32_t) { ClosePreview(); });
    OnCommand(kOneTwoPages, [this](uint32_t) { SetPagesShown(m_pagesShown == 1 ? 2 : 1); });
    OnCommand(kNextPage, [this](uint32_t) { GoToPage(GetCurrentPage() + m_pagesShown); });
    OnCommand(kPreviousPage, [this](uint32_t) { GoToPage(GetCurrentPage() - m_pagesShown); });
    OnCommand(kZoomIn, [this](uint32_t) { m_preview->zoomIn(); });
    OnCommand(kZoomOut, [this](uint32_t) { m_preview->zoomOut(); });
    OnCommand(kPrint, [this](uint32_t) {
        if (m_source && PrintPages(*m_source, this, true))
            ClosePreview();
    });
    OnUpdate(kNextPage, [this](kvp::CommandUI& state) { state.Enable(GetCurrentPage() + m_pagesShown <= m_pageCount); });
    OnUpdate(kPreviousPage, [this](kvp::CommandUI& state) { state.Enable(GetCurrentPage() > 1); });
    OnUpdate(kOneTwoPages, [this](kvp::CommandUI& state) {
        state.Enable(true);
        // The button offers the other choice: "2" while one page shows, "1" while two do.
        state.SetText(m_pagesShown == 1 ? "2" : "1");
        UpdatePagesButton();
    });
}

void KVAppPrintPreviewView::UpdatePagesButton()
{
    if (!m_ribbon)
        return;
    auto* button = m_ribbon->FindElement<KVAppRibbonButton>(kOneTwoPages, KVAppRibbonElement::Kind::Button);
    const int image = m_pagesShown != 1 ? kTwoPagesImage : kOnePageImage;
    if (button && button->GetLargeImage() != image) {
        button->SetImages(button->GetSmallImage(), image);
        m_ribbon->update();
    }
}

void KVAppPrintPreviewView::PaintPages(QPrinter* printer)
{
    if (!printer || !m_source)
        return;
    m_pageCount = m_source->BeginPrinting(*printer);
    QPainter painter;
    if (m_pageCount > 0 && painter.begin(printer)) {
        for (int page = 1; page <= m_pageCount; ++page) {
            if (page > 1)
                printer->newPage();
            m_source->PrintPage(page, painter, true);
        }
        painter.end();
    }
    m_source->EndPrinting();
}

bool KVAppPrintPreviewView::PrintPages(KVAppPrintSource& source, QWidget* parent, bool askPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    if (askPrinter) {
        QPrintDialog dialog(&printer, parent);
        if (kvp::RunModal(dialog) != QDialog::Accepted)
            return false;
    }
    const int pages = source.BeginPrinting(printer);
    QPainter painter;
    bool printed = pages > 0 && painter.begin(&printer);
    for (int page = 1; printed && page <= pages; ++page) {
        if (page > 1)
            printed = printer.newPage();
        if (printed)
            source.PrintPage(page, painter, false);
    }
    if (painter.isActive())
        printed = painter.end() && printed;
    source.EndPrinting();
    return printed;
}

int KVAppPrintPreviewView::GetCurrentPage() const
{
    return m_preview ? m_preview->currentPage() : 0;
}

int KVAppPrintPreviewView::GetPageCount() const
{
    return m_preview ? m_preview->pageCount() : 0;
}

void KVAppPrintPreviewView::GoToPage(int page)
{
    if (!m_preview || GetPageCount() == 0)
        return;
    m_preview->setCurrentPage(std::clamp(page, 1, GetPageCount()));
    ShowPageNumber();
}

void KVAppPrintPreviewView::SetPagesShown(int pages)
{
    m_pagesShown = pages == 2 ? 2 : 1;
    if (m_preview) {
        m_preview->setViewMode(m_pagesShown == 2 ? QPrintPreviewWidget::FacingPagesView
                                                 : QPrintPreviewWidget::SinglePageView);
        m_preview->fitInView();
    }
    UpdatePagesButton();
    ShowPageNumber();
}

QString KVAppPrintPreviewView::GetPageText() const
{
    const QString description = m_source ? m_source->GetPageDescription() : QString();
    const QStringList parts = description.split(u'\n');
    const int page = std::max(GetCurrentPage(), 1);
    QString text = m_pagesShown == 1 || parts.size() < 2 ? parts.value(0) : parts.value(1);
    // The description carries printf marks: the first page, and with two pages the last one.
    for (int value : {page, page + m_pagesShown - 1}) {
        const qsizetype mark = text.indexOf(QStringLiteral("%u"));
        if (mark < 0)
            break;
        text.replace(mark, 2, QString::number(value));
    }
    return text;
}

void KVAppPrintPreviewView::ShowPageNumber()
{
    if (KVAppMainFrame* main = MainFrame())
        main->GetStatusBar().showMessage(GetPageText());
}

void KVAppPrintPreviewView::ClosePreview()
{
    if (m_closing)
        return;
    m_closing = true;
    m_frame.RemoveView(this);
    if (m_previousView)
        m_frame.SetActiveView(m_previousView);
    if (KVAppMainFrame* main = MainFrame())
        main->GetStatusBar().clearMessage();
    hide();
    deleteLater();
}
