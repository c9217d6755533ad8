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
    void setFilters(const std::vector<core::FileFilter>& f) override {
        filters = f;
        description = f.empty() ? std::string() : f.front().description;
        pattern = f.empty() ? std::string() : f.front().pattern;
    }
    bool execute() override {
        ++shown;
        return accept;
    }
    std::string fileName() const override { return answer; }
    int selectedFilter() const override { return chosenFilter; }

    bool accept = true;
    std::string answer;
    int shown = 0;
    int chosenFilter = 0;  // the file type the "user" picks
    std::string extension, description, pattern;  // of the first file type
    std::vector<core::FileFilter> filters;
};

}  // namespace sqlc::testsupport
