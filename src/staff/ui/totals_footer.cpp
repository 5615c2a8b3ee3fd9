#include "staff/ui/totals_footer.h"

#include "core/db/dataset.h"

TotalsFooter::TotalsFooter(QList<Total> totals, QWidget *parent)
    : QLabel(parent)
    , m_totals(std::move(totals))
    , m_sums(m_totals.size())
{
    setObjectName("footer");
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Six sums on one line would hold the window wider than a 1366-pixel
    // screen: they wrap, each caption staying beside its sum.
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void TotalsFooter::sum(const Dataset &rows)
{
    QStringList parts;
    for (int t = 0; t < m_totals.size(); ++t) {
        const Money sum = rows.moneyTotal(m_totals[t].field);
        m_sums[t] = sum;
        const QString nonBreaking(QChar(0x00A0));
        parts << QStringLiteral("%1 %2").arg(m_totals[t].caption, sum.toDisplayString()).replace(' ', nonBreaking);
    }
    setText(parts.join(QStringLiteral("      ")));
}

Money TotalsFooter::total(const QString &field) const
{
    for (int t = 0; t < m_totals.size(); ++t)
        if (m_totals[t].field == field)
            return m_sums[t];
    return {};
}
