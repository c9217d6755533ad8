#include <gtest/gtest.h>

#include "export/ExportDataError.h"
#include "export/ExportRegistry.h"
#include "export/RecordingProvider.h"

using namespace sqlc::exports;
using sqlc::exporttest::RecordingProvider;

namespace {
const ProviderClass kHtmlLike{kExportHtml, "html", &RecordingProvider::create};
const ProviderClass kTextLike{kExportText, "text", &RecordingProvider::create};
const ProviderClass kOtherHtml{kExportHtml, "other", &RecordingProvider::create};

class ExportRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { ExportRegistry::clear(); }
    void TearDown() override { ExportRegistry::clear(); }
};
}  // namespace

TEST_F(ExportRegistryTest, RefusesMissingDuplicateAndSameKind) {
    EXPECT_FALSE(ExportRegistry::registerProvider(nullptr));
    EXPECT_TRUE(ExportRegistry::registerProvider(&kHtmlLike));
    EXPECT_TRUE(ExportRegistry::registerProvider(&kTextLike));
    EXPECT_FALSE(ExportRegistry::registerProvider(&kHtmlLike));
    EXPECT_FALSE(ExportRegistry::registerProvider(&kOtherHtml));
    ASSERT_EQ(ExportRegistry::classes().size(), 2u);
    EXPECT_EQ(ExportRegistry::classes()[0], &kHtmlLike);
    EXPECT_EQ(ExportRegistry::classes()[1], &kTextLike);
    EXPECT_EQ(&ExportRegistry::providerClassOf(kExportHtml), &kHtmlLike);
}

TEST_F(ExportRegistryTest, UnknownKindIsAnUnsupportedExportType) {
    ExportRegistry::registerProvider(&kHtmlLike);
    for (int kind : {1, 3, 4, -1}) {
        try {
            ExportRegistry::createProvider(kind, "/tmp/x");
            FAIL() << "kind " << kind;
        } catch (const ExportDataError& e) {
            EXPECT_EQ(std::string(e.what()), "Unsupported export type: " + std::to_string(kind));
        }
    }
}

TEST_F(ExportRegistryTest, CreatesTheKindsClassWithTheFileName) {
    ExportRegistry::registerProvider(&kHtmlLike);
    sqlc::exporttest::recording() = {};
    auto provider = ExportRegistry::createProvider(kExportHtml, "/tmp/a/b.html");
    ASSERT_NE(dynamic_cast<RecordingProvider*>(provider.get()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingProvider*>(provider.get())->fileName(), u"/tmp/a/b.html");
    EXPECT_EQ(RecordingProvider::kind(), -1);
    EXPECT_EQ(RecordingProvider::description(), "");
}
