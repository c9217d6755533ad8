// Test doubles of the command interfaces: a presenter and a result view that
// record what they are asked to do, and a save dialog that answers by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/MessagePresenter.h"
#include "core/ResultView.h"
#include "core/SaveFileDialog.h"

namespace sqlc::testsupport {

class RecordingPresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override {
        messages.push_back(text);
        if (onMessage) onMessage();
    }
    void showMessageWithDetails(const std::string& text, const std::string& more) override {
        messages.push_back(text);
        details.push_back(more);
        if (onMessage) onMessage();
    }
    // Runs while a message box would be open (e.g. a user reading it).
    std::function<void()> onMessage;
    std::vector<std::string> messages;  // the user message box
    std::vector<std::string> details;   // the details of the boxes that had them
    std::vector<std::string> errors;    // the default error display, "." rule applied

  protected:
    void displayError(const std::string& text) override { errors.push_back(text); }
};

class RecordingResultView : public core::ResultView {
  public:
    void removeAllColumns() override { calls.push_back("remove"); }
    void detach() override { calls.push_back("detach"); }
    void attach() override { calls.push_back("attach"); }
    void createAllColumns() override { calls.push_back("create"); }
    std::vector<std::string> calls;
};

class ScriptedSaveDialog : public core::SaveFileDialog {
  public:
    void setDefaultExtension(const std::string& e) override { extension = e; }
    void setFilter(const std::string& d, const std::string& p) override {
        description = d;
        pattern = p;
    }
    bool execute() override {
        ++shown;
        return accept;
    }
    std::string fileName() const override { return answer; }

    bool accept = true;
    std::string answer;
    int shown = 0;
    std::string extension, description, pattern;
};

}  // namespace sqlc::testsupport
