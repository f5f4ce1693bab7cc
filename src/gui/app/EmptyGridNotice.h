#pragma once

#include <QFrame>

class QAbstractItemView;
class QLabel;
class QPushButton;

// A note inside an empty statistics grid, below its rows: why it is empty and, when other
// days hold lines, a button to show them all.
class EmptyGridNotice : public QFrame
{
    Q_OBJECT
public:
    explicit EmptyGridNotice(QAbstractItemView* grid);

    void showText(const QString& text, bool offerShowAll);
    QString text() const;

signals:
    void showAllClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractItemView* m_grid;
    QLabel* m_label;
    QPushButton* m_showAll;
};
