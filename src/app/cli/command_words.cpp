/*
 * Registers the words command, which takes one amount as its positional argument and prints it in
 * words, the way a cash order writes it.
 */
#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/amount_in_words.h"

#include <QTextStream>

namespace {

int words(const CliArgs &args)
{
    // Exactly one amount is accepted: words with none, or with 1 2, is refused.
    if (args.positional.size() != 1)
        throw DomainError(QStringLiteral("Укажите одну сумму: words 1234.50"));
    // Text that Money::parse cannot read gives no value, and the refusal quotes that text back.
    const std::optional<Money> amount = Money::parse(args.positional.first());
    if (!amount)
        throw DomainError(QStringLiteral("Сумма должна быть числом, например 1234.50, а не «%1»").arg(args.positional.first()));
    QTextStream(stdout) << SumNumToFull(*amount) << "\n";
    return 0;
}

} // namespace

CliCommand wordsCommand()
{
    return {QStringLiteral("words"), QStringLiteral("сумма прописью, как её пишет кассовый ордер"), {},
            QStringLiteral("СУММА"), QStringLiteral("сумма в рублях, например 1234.50"), words};
}
