/*
 * Shows a node's search terms as a filtered, sortable table and turns them into clipboard text or
 * a CSV file. The full terms stay in m_terms, and showTable builds a new table from them whenever
 * the terms, the switch or the filter text change. Sorting happens in a proxy over the model, so
 * rows on the screen differ from rows of the model; copying and exporting go through shownRows to
 * get from one to the other.
 */
#include "gui/browser/SearchTermsView.h"

#include "core/db/SaveFile.h"

#include "core/settings/Folders.h"
#include "core/stats/GridExport.h"
#include "gui/browser/SearchTermModel.h"
#include "gui/browser/SelectedBlock.h"
#include "gui/browser/StatSortModel.h"
#include "gui/ui/Dialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Counted in average character widths; showTable limits the first column to it.
constexpr int kWidestTermChars = 32;

} // namespace

SearchTermsView::SearchTermsView(QWidget* parent)
    : QWidget(parent), m_model(new SearchTermModel(this)), m_sort(new StatSortModel(this))
{
    setObjectName(u"searchTermsView"_s);
    m_sort->setSourceModel(m_model);
    m_table = new QTableView;
    m_table->setObjectName(u"searchTermsTable"_s);
    m_table->setModel(m_sort);
    // No column is sorted at first, so the rows keep the model's order. This comes before sorting
    // is enabled, because enabling it sorts at once by the header's indicator.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Lets header clicks take the sorting away again and so bring back the model's order.
    m_table->horizontalHeader()->setSortIndicatorClearable(true);
    m_table->setSortingEnabled(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Lets eventFilter see the copy key before the table handles it.
    m_table->installEventFilter(this);

    m_filter = new QLineEdit;
    m_filter->setObjectName(u"termFilter"_s);
    m_filter->setPlaceholderText(tr("Filter terms"));
    m_filter->setClearButtonEnabled(true);
    m_wasted = new QCheckBox(tr("Only terms that cost money without converting"));
    m_wasted->setObjectName(u"wastedSwitch"_s);
    auto* negatives = new QPushButton(tr("Copy as negative keywords"));
    negatives->setObjectName(u"copyNegativesButton"_s);
    auto* exportButton = new QPushButton(tr("Export as CSV..."));
    exportButton->setObjectName(u"exportTermsButton"_s);
    m_note = new QLabel;
    m_note->setObjectName(u"termsNote"_s);
    m_note->setWordWrap(true);
    // Hidden until showTable has a text for it, so that an empty label takes no room in the
    // layout.
    m_note->hide();
    m_wastedSummary = new QLabel;
    m_wastedSummary->setObjectName(u"wastedSummary"_s);
    m_wastedSummary->hide();

    // The switch on a line of its own: beside the buttons it would squeeze the filter.
    auto* controls = new QHBoxLayout;
    controls->addWidget(m_filter, 1);
    controls->addWidget(negatives);
    controls->addWidget(exportButton);
    // Set on this widget, so the controls created without a parent become its children and are
    // deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(m_wasted);
    layout->addWidget(m_note);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_wastedSummary);
    // The pane's size comes from the grid beside it; the tab's controls make do with its room.
    setMinimumSize(1, 1);

    // Both signals carry a value that showTable does not take; it reads the field and the switch
    // itself.
    connect(m_filter, &QLineEdit::textChanged, this, &SearchTermsView::showTable);
    connect(m_wasted, &QCheckBox::toggled, this, &SearchTermsView::showTable);
    connect(negatives, &QPushButton::clicked, this, &SearchTermsView::copyNegatives);
    connect(exportButton, &QPushButton::clicked, this, &SearchTermsView::exportWithDialog);
}

void SearchTermsView::setTerms(NodeSearchTerms terms)
{
    m_terms = std::move(terms);
    showTable();
}

void SearchTermsView::showTable()
{
    // Starts from the full terms each time, so clearing the filter brings back the rows it hid.
    // The model's reset also drops the selection in the table.
    m_model->setTable(SearchTermTable(m_terms, m_wasted->isChecked(), m_filter->text().trimmed()));
    const SearchTermTable& t = m_model->table();
    m_note->setText(t.note());
    m_note->setVisible(!t.note().isEmpty());
    m_wastedSummary->setText(t.wastedSummary());
    m_wastedSummary->setVisible(!t.wastedSummary().isEmpty());
    m_table->resizeColumnsToContents();
    // A long term is elided rather than pushing the figures out of view.
    const int widest = m_table->fontMetrics().averageCharWidth() * kWidestTermChars;
    // Only ever narrows the column: at an average character width of 7 the limit is 224 pixels,
    // and a column fitted to 150 stays at 150.
    if (m_table->columnWidth(0) > widest)
        m_table->setColumnWidth(0, widest);
}

QList<int> SearchTermsView::shownRows() const
{
    QList<int> rows;
    // Row r of the proxy is row r on the screen. If the sorting puts the model's rows in the order
    // 2, 0, 1, 3, that is the list returned.
    for (int r = 0; r < m_sort->rowCount(); ++r)
        rows << m_sort->mapToSource(m_sort->index(r, 0)).row();
    return rows;
}

QString SearchTermsView::copiedText() const
{
    const SelectedBlock block = SelectedBlock::of(*m_table);
    const QList<int> order = shownRows();
    if (block.rows.isEmpty())
        return GridExport::tsv(m_model->table().texts(order));
    QList<int> rows;
    // The block's rows are positions on the screen. With the order 2, 0, 1, 3, selecting the first
    // two rows copies the model's rows 2 and 0.
    for (int r : block.rows)
        rows << order[r];
    return GridExport::tsv(m_model->table().texts(rows, block.cols));
}

QString SearchTermsView::negativesText() const
{
    const QList<int> order = shownRows();
    QList<int> rows;
    // With nothing selected the list stays empty; unlike copiedText, this does not turn to the
    // whole table.
    for (int r : SelectedBlock::of(*m_table).rows)
        rows << order[r];
    return m_model->table().negatives(rows);
}

QByteArray SearchTermsView::csv() const
{
    // Takes the rows as sorted and filtered, whatever is selected.
    return GridExport::csv(m_model->table().texts(shownRows()));
}

Status SearchTermsView::exportCsv(const QString& path) const
{
    return saveFile(path, csv(), tr("The search terms"));
}

void SearchTermsView::copySelection()
{
    QGuiApplication::clipboard()->setText(copiedText());
}

void SearchTermsView::copyNegatives()
{
    QGuiApplication::clipboard()->setText(negativesText());
}

void SearchTermsView::exportWithDialog()
{
    const QString suggested = tr("Search terms %1.csv").arg(m_exportName).trimmed();
    const QString path = Dialogs::saveFileName(this, tr("Export Search Terms as CSV"),
                                               QDir(Folders::documentsFolder()).filePath(suggested),
                                               tr("CSV files (*.csv)"), u"csv"_s);
    // Without a path the command ends with no file written and no message.
    if (path.isEmpty())
        return;
    if (const Status s = exportCsv(path); !s)
        Dialogs::warn(this, s.error);
}

bool SearchTermsView::eventFilter(QObject* watched, QEvent* event)
{
    // The whole block, not the one current cell the view would copy.
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        // Keeps the key from the table, whose own copying would replace the text just put on the
        // clipboard.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
