#pragma once

#include <QLabel>

// A one-line label of plain text that asks for its text's width and, when its layout gives it
// less, shows the text elided in the middle with the whole text as its tool tip (as plain
// text, whatever tags it holds). text() is always the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    // The text as it fits the label's width now.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();
};
