// The result grid as the SQL command drives it. The window's grid implements
// it; the command-line program and the tests have their own.
#pragma once

namespace sqlc::core {

class ResultView {
  public:
    virtual ~ResultView() = default;

    // Frees every column of the view.
    virtual void removeAllColumns() = 0;
    // Binds the view to nothing / to the query's data source.
    virtual void detach() = 0;
    virtual void attach() = 0;
    // One column per field of the attached query, in field order; nothing
    // when no query is attached.
    virtual void createAllColumns() = 0;
    // The query has just opened, before its work is committed: a view that
    // shows rows may read the first ones now, so that an error in them is
    // the statement's error. Reads nothing by default.
    virtual void fetchFirstRows() {}
};

}  // namespace sqlc::core
