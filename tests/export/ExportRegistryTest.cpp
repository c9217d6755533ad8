/*
 * Checks how provider classes are registered by kind and how the environment later creates a
 * provider from them. The registry keeps pointers to the constants below in registration order and
 * refuses a second class of a kind. createProvider looks the kind up, calls the class's maker with
 * the file name, and throws ExportDataError for a kind nobody registered.
 */
#include <gtest/gtest.h>

#include "export/ExportDataError.h"
#include "export/ExportEnvironment.h"
#include "export/ExportRegistry.h"
#include "export/RecordingProvider.h"

using namespace sqlc::exports;
using sqlc::exporttest::RecordingProvider;

namespace {
// kHtmlLike and kOtherHtml share a kind but differ in name and address, so refusing the second
// shows that the kind alone decides.
const ProviderClass kHtmlLike{kExportHtml, "html", &makeProvider<RecordingProvider>};
const ProviderClass kTextLike{kExportText, "text", &makeProvider<RecordingProvider>};
const ProviderClass kOtherHtml{kExportHtml, "other", &makeProvider<RecordingProvider>};

class ExportRegistryTest : public ::testing::Test {
  protected:
    // env_ must stay declared before registry_, which is a reference into it and is bound during
    // construction.
    ExportEnvironment env_;
    ExportRegistry& registry_ = env_.providers();
};
}  // namespace

TEST_F(ExportRegistryTest, RefusesMissingDuplicateAndSameKind) {
    EXPECT_FALSE(registry_.registerProvider(nullptr));
    EXPECT_TRUE(registry_.registerProvider(&kHtmlLike));
    EXPECT_TRUE(registry_.registerProvider(&kTextLike));
    EXPECT_FALSE(registry_.registerProvider(&kHtmlLike));
    EXPECT_FALSE(registry_.registerProvider(&kOtherHtml));
    ASSERT_EQ(registry_.classes().size(), 2u);
    EXPECT_EQ(registry_.classes()[0], &kHtmlLike);
    EXPECT_EQ(registry_.classes()[1], &kTextLike);
    EXPECT_EQ(&registry_.providerClassOf(kExportHtml), &kHtmlLike);
}

TEST_F(ExportRegistryTest, UnknownKindIsAnUnsupportedExportType) {
    registry_.registerProvider(&kHtmlLike);
    // None of these is the registered HTML kind. The message carries the number as given,
    // including the negative one.
    for (int kind : {1, 3, 4, -1}) {
        try {
            env_.createProvider(kind, "/tmp/x");
            FAIL() << "kind " << kind;
        } catch (const ExportDataError& e) {
            EXPECT_EQ(std::string(e.what()), "Unsupported export type: " + std::to_string(kind));
        }
    }
}

TEST_F(ExportRegistryTest, CreatesTheKindsClassWithTheFileName) {
    registry_.registerProvider(&kHtmlLike);
    // The recording is shared by the whole process, so calls and names left by earlier tests are
    // dropped first.
    sqlc::exporttest::recording() = {};
    auto provider = env_.createProvider(kExportHtml, "/tmp/a/b.html");
    ASSERT_NE(dynamic_cast<RecordingProvider*>(provider.get()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingProvider*>(provider.get())->fileName(), u"/tmp/a/b.html");
    // RecordingProvider declares neither function, so these are the answers of its base class. The
    // kind used for the lookup comes from the ProviderClass entry.
    EXPECT_EQ(RecordingProvider::kind(), -1);
    EXPECT_EQ(RecordingProvider::description(), "");
}
