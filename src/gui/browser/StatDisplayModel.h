#pragma once

#include "core/stats/GridComparison.h"

#include <QIdentityProxyModel>

// The statistics grid as the window dresses it: the summary row in bold; with colour coding a
// cue that needs no colour, "▲" or "▼" before a coded row's ROI and a tool tip on its name
// saying which way it goes; while another period is compared, each figure's change
// (ChangeRole, its tone in ToneRole) with the other period's value in the tool tip.
class StatDisplayModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    static constexpr int ChangeRole = Qt::UserRole + 20; // "+12.5%", "-0.75 pt"
    static constexpr int ToneRole = Qt::UserRole + 21;   // a ChangeTone, as int

    explicit StatDisplayModel(QObject* parent = nullptr);

    // The figures against the other period, named by otherCaption in the tool tips ("Previous
    // period, 25/02/2007 – 03/03/2007"); an empty comparison shows none.
    void setComparison(const GridComparison& comparison, const QString& otherCaption);
    const GridComparison& comparison() const { return m_comparison; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool isSummary(const QModelIndex& index) const;
    // The coding of a group's or the summary's row; none for the blank row.
    int codingOf(const QModelIndex& index) const;
    QString codingTip(const QModelIndex& index) const;
    // The compared figure of a cell; nullptr for names, the blank row and groups not compared.
    const ComparedFigure* figureAt(const QModelIndex& index) const;

    GridComparison m_comparison;
    QString m_otherCaption;
};
