// Plans through a statement of their own, so the result shown stays open.
#include "core/StatementPlan.h"

#include "db/DbStatement.h"

namespace sqlc::core {

// Fetches the access plan of a statement and lays it out as text together with the counts of a
// run. planOf prepares the text in a local DbStatement that borrows the session's connection and
// transaction, so the session's select query is not touched. planReport then joins both plan forms
// with pageCountsLong, and the numbers are grouped by StatusText::count.
StatementPlan planOf(Session& session, const std::string& sqlText) {
    db::DbStatement statement("Plan");
    statement.setDatabase(&session.connection());
    statement.setTransaction(&session.transaction());
    // The text goes to the server as the SQL command sends it.
    statement.setSql(sqlText);
    StatementPlan plan;
    plan.plan = statement.plan(false);
    plan.explained = statement.plan(true);
    statement.unprepare();
    return plan;
}

std::string pageCountsShort(const StatusText& texts, const script::ScriptStats& stats) {
    return texts.count(stats.pageReads()) + " okuma, " + texts.count(stats.pageFetches()) +
           " erişim";
}

std::string pageCountsLong(const StatusText& texts, const script::ScriptStats& stats) {
    return "Diskten okunan sayfa: " + texts.count(stats.pageReads()) +
           "\nBellekte erişilen sayfa: " + texts.count(stats.pageFetches()) +
           "\nDeğiştirilen sayfa: " + texts.count(stats.pageMarks()) +
           "\nDiske yazılan sayfa: " + texts.count(stats.pageWrites()) +
           "\nİndeksle okunan kayıt: " + texts.count(stats.indexedReads()) +
           "\nSırayla okunan kayıt: " + texts.count(stats.sequentialReads());
}

std::string planReport(const StatementPlan& plan, const StatusText& texts,
                       const script::ScriptStats* lastRun) {
    std::string report;
    // Both forms must be empty for the "no plan" text; if only one is, both headings still appear,
    // one with nothing under it.
    if (plan.plan.empty() && plan.explained.empty()) {
        report = "Bu ifadenin planı yok: sunucu yalnız tablo okuyan ifadeler için plan verir.\n";
    } else {
        report = "Plan:\n" + plan.plan + "\n\nAyrıntılı plan:\n" + plan.explained + "\n";
    }
    // A null lastRun leaves the section out. pageCountsLong ends without a line break, so one is
    // added here.
    if (lastRun)
        report += "\nSon çalıştırılan SQL (ifade ve ilk satırlar):\n" +
                  pageCountsLong(texts, *lastRun) + "\n";
    return report;
}

}  // namespace sqlc::core
