// A borderless pop-up with one line of text next to the pointer, in the tool tip colours.
#pragma once

#include <QFont>
#include <QWidget>

class KVAppInformationTextWindow : public QWidget {
public:
    // `font` is the small interface font the text is measured and drawn with.
    explicit KVAppInformationTextWindow(QWidget* owner, const QFont& font = QFont());

    // Stores the text ("Empty" for none) and sizes the window to it without moving it.
    void SetText(const QString& text);
    const QString& GetText() const { return m_text; }
    // Shows the window centred on x of the owner's coordinates, its top at y, without taking
    // the focus.
    void ShowAt(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_owner;
    QString m_text;
};
