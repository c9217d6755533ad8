// What an export takes from the program that runs it: the default cell style
// built from the system colours, the decimal separator of number texts, the
// screen factor of the workbook's column widths and row heights, and the
// provider classes. Each program builds one where it is assembled (the
// window's start-up, the command-line program, a test's fixture) and hands it
// down by reference to the export and through it to the writers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "export/ExportCellStyle.h"
#include "export/ExportProvider.h"
#include "export/ExportRegistry.h"
#include "export/StyleCache.h"

namespace sqlc::exports {

class ExportEnvironment {
  public:
    // The standard light colours, '.', screen factor 1 and no providers.
    ExportEnvironment() = default;
    // screenFactor: the screen's vertical pixels per inch divided by 96;
    // values below 1 (and a value that is not a number) count as 1.
    ExportEnvironment(const SystemColors& colors, char decimalSeparator, double screenFactor);

    const ExportCellStyle& defaultStyle() const { return defaultStyle_; }
    char decimalSeparator() const { return decimalSeparator_; }
    double screenFactor() const { return screenFactor_; }

    // The provider classes the export chooses from by kind.
    ExportRegistry& providers() { return providers_; }
    const ExportRegistry& providers() const { return providers_; }
    // A provider of the kind's class for the file name (UTF-8), working with
    // this environment, which must outlive it; ExportDataError
    // "Unsupported export type: <kind>" when no class has that kind.
    std::unique_ptr<ExportProvider> createProvider(int kind, const std::string& fileName) const;

    // Called by a writer right before its finished file replaces the target:
    // a front end that can be stopped raises there when it was, and the old
    // file stays. Once the file is in place the export has happened. Nothing
    // is called until one is set.
    void setBeforeReplace(std::function<void()> check) { beforeReplace_ = std::move(check); }
    void beforeReplace() const {
        if (beforeReplace_) beforeReplace_();
    }

    // The style caches of the files being written, shared by the writers of
    // one file (copies of the environment share them too).
    StyleCacheDirectory& styleCaches() const { return *styleCaches_; }

  private:
    std::function<void()> beforeReplace_;
    std::shared_ptr<StyleCacheDirectory> styleCaches_ = std::make_shared<StyleCacheDirectory>();
    ExportCellStyle defaultStyle_ = defaultCellStyle();
    char decimalSeparator_ = '.';
    double screenFactor_ = 1.0;
    ExportRegistry providers_;
};

}  // namespace sqlc::exports
