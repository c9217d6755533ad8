// A fresh database holding the small table of Turkish rows that the command
// and window tests run their selects, scripts and exports against.
#pragma once

#include "support/FirebirdTestDb.h"

namespace sqlc::testsupport {

class KisiTableTest : public FirebirdDbTest {
  protected:
    void SetUp() override {
        FirebirdDbTest::SetUp();
        if (HasFatalFailure()) return;
        exec(
            "CREATE TABLE KISI (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40), "
            "DOGUM DATE, MAAS NUMERIC(12,2))");
        commit();
        exec(cp("INSERT INTO KISI VALUES (1, 'Gül Şahin', '1980-05-17', 1234.50)"));
        exec(cp("INSERT INTO KISI VALUES (2, 'İsmail Çağlar', NULL, NULL)"));
        commit();
    }
};

}  // namespace sqlc::testsupport
