// The process-wide list of provider classes and the creation of a provider by
// its numeric kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/ExportProvider.h"

namespace sqlc::exports {

// Provider kinds.
inline constexpr int kExportExcel = 1;
inline constexpr int kExportHtml = 2;
inline constexpr int kExportXml = 3;
inline constexpr int kExportText = 4;

using ProviderFactory = std::unique_ptr<ExportProvider> (*)(const std::string& fileName);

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
    static bool registerProvider(const ProviderClass* providerClass);
    // The first registered class of that kind; ExportDataError
    // "Unsupported export type: <kind>" when there is none.
    static const ProviderClass& providerClassOf(int kind);
    // Constructs the kind's class with the file name (UTF-8, see ExportFileName.h).
    static std::unique_ptr<ExportProvider> createProvider(int kind, const std::string& fileName);
    // The registered classes in registration order.
    static const std::vector<const ProviderClass*>& classes();
    // Empties the registry (shutdown, tests).
    static void clear();
};

}  // namespace sqlc::exports
