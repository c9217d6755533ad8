// A list of provider classes and the lookup of a class by its numeric kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/ExportProvider.h"

namespace sqlc::exports {

class ExportEnvironment;

// Provider kinds.
inline constexpr int kExportExcel = 1;
inline constexpr int kExportHtml = 2;
inline constexpr int kExportXml = 3;
inline constexpr int kExportText = 4;
inline constexpr int kExportXlsx = 5;
inline constexpr int kExportCsv = 6;

// Makes a provider for the file name (UTF-8, see ExportFileName.h) that works
// with the environment's settings; the environment outlives the provider.
using ProviderFactory = std::unique_ptr<ExportProvider> (*)(const std::string& fileName,
                                                            const ExportEnvironment& environment);

// The factory of a provider whose constructor takes the file name and the
// environment.
template <class Provider>
std::unique_ptr<ExportProvider> makeProvider(const std::string& fileName,
                                             const ExportEnvironment& environment) {
    return std::make_unique<Provider>(fileName, environment);
}

// A provider class: its kind, its description and how to construct one. Each
// writer keeps one static instance; identity is the instance's address.
struct ProviderClass {
    int kind = -1;
    std::string description;
    ProviderFactory create = nullptr;
};

class ExportRegistry {
  public:
    // Refuses (false) a missing class, one already registered, and one whose
    // kind a registered class has; otherwise appends it and returns true.
    bool registerProvider(const ProviderClass* providerClass);
    // The first registered class of that kind; ExportDataError
    // "Unsupported export type: <kind>" when there is none.
    const ProviderClass& providerClassOf(int kind) const;
    // The registered classes in registration order.
    const std::vector<const ProviderClass*>& classes() const { return classes_; }

  private:
    std::vector<const ProviderClass*> classes_;
};

}  // namespace sqlc::exports
