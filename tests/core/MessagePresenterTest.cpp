// The default error display's "." rule.
#include <gtest/gtest.h>

#include "core/MessagePresenter.h"
#include "support/Recorders.h"

using sqlc::core::MessagePresenter;

TEST(MessagePresenter, ErrorTextGetsAPeriodAfterCharactersSortingAfterIt) {
    // Only the last character counts. It is compared as an unsigned byte, otherwise 0xDD could be
    // negative and sort before the period. A text that ends in a period gets no second one, and an
    // empty text stays empty.
    const struct {
        std::string text, shown;
    } rows[] = {
        {"Dosya yok", "Dosya yok."},
        {"Dosya yok.", "Dosya yok."},
        {"Hata!", "Hata!"},   // '!' sorts before '.'
        {"(a)", "(a)"},       // ')' sorts before '.'
        {"a-", "a-"},         // '-' sorts before '.'
        {"/tmp/", "/tmp/."},  // '/' sorts after '.'
        {"code 42", "code 42."},
        {"line\n", "line\n"},
        {"", ""},
        {"\xDD", "\xDD."},  // code page 1254 letters sort after '.'
    };
    for (const auto& r : rows)
        EXPECT_EQ(MessagePresenter::errorDisplayText(r.text), r.shown) << r.text;
}

TEST(MessagePresenter, ShowErrorHandsTheCompletedTextToTheDisplay) {
    sqlc::testsupport::RecordingPresenter presenter;
    // The period is added on the way to the display for errors only; the message below arrives
    // unchanged.
    presenter.showError("Access denied");
    presenter.showMessage("Tamam");
    EXPECT_EQ(presenter.errors, std::vector<std::string>{"Access denied."});
    EXPECT_EQ(presenter.messages, std::vector<std::string>{"Tamam"});
}
