#pragma once

#include "core/db/Result.h"
#include "core/stats/NodeSearchTerms.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SearchTermModel;
class StatSortModel;

// The Search terms tab: a node's terms over the range, sortable by a header click with the
// summary kept last, a filter field, the wasted-spend switch and its summary, and the commands
// Ctrl+C (the selected block or the whole table), "Copy as negative keywords" and Export as CSV.
class SearchTermsView : public QWidget
{
    Q_OBJECT
public:
    explicit SearchTermsView(QWidget* parent = nullptr);

    // The node's terms as read; the switch and the filter apply to them.
    void setTerms(NodeSearchTerms terms);
    // Suggested for the export's file name ("data 2026-01-28 to 2026-02-24").
    void setExportName(const QString& name) { m_exportName = name; }

    SearchTermModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }
    QCheckBox* wastedSwitch() const { return m_wasted; }
    QLineEdit* filterField() const { return m_filter; }

    // The rows of the model in the order shown, the summary last.
    QList<int> shownRows() const;
    // The text Ctrl+C copies: the selected block, or the whole table when nothing is selected.
    QString copiedText() const;
    // The selected terms as exact negative keywords.
    QString negativesText() const;
    // The CSV export's bytes: the table as shown.
    QByteArray csv() const;
    Status exportCsv(const QString& path) const;

public slots:
    void copySelection();
    void copyNegatives();
    void exportWithDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTable();

    NodeSearchTerms m_terms;
    SearchTermModel* m_model = nullptr;
    StatSortModel* m_sort = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_filter = nullptr;
    QCheckBox* m_wasted = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_wastedSummary = nullptr;
    QString m_exportName;
};
