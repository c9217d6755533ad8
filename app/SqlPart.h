// The part of the SQL editor that "SQL Çalıştır" runs (core/SqlChoice.h),
// from the editor's text, selection and cursor.
#pragma once

#include "core/SqlChoice.h"

class QPlainTextEdit;

namespace sqlc::app {

core::SqlChoice sqlToRun(const QPlainTextEdit& editor);

}  // namespace sqlc::app
