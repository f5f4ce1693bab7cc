#pragma once

#include "core/chart/ChartData.h"

#include <QGroupBox>
#include <QImage>

#include <optional>
#include <vector>

class BrowseState;
class ChartWidget;
class QComboBox;
class QLabel;

// The chart of the browsing state's node and range, with the metric and grouping lists beside
// it and the note on reports without days below; tells the state which metric and grouping
// the user chose.
class ChartPane : public QGroupBox
{
    Q_OBJECT
public:
    explicit ChartPane(BrowseState& state, QWidget* parent = nullptr);

    // The chart as last drawn, its picture as on screen, and what it leaves out.
    const ChartData& chartData() const { return m_chartData; }
    QImage chartImage() const;
    QString chartNote() const;
    // The pane's controls in the order Tab walks them.
    QList<QWidget*> tabOrder() const;

private:
    QWidget* createListColumn();
    void showChoices();
    void drawChart();
    // The one place that hands a chart to its widget.
    void showChart(const ChartData& data, const std::vector<std::optional<ChartBar>>& otherBars,
                   const QString& otherCaption);
    void showNote();

    BrowseState& m_state;
    ChartData m_chartData;
    ChartWidget* m_chartView = nullptr;
    QComboBox* m_metricCombo = nullptr;
    QComboBox* m_groupCombo = nullptr;
    QLabel* m_chartNote = nullptr; // reports without days the chart leaves out
};
