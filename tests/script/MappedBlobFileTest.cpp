// Blob file mapping, reference parsing and the bounds of references.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

#include "script/MappedBlobFile.h"
#include "script/ScriptError.h"

namespace sqlc::script {
namespace {

struct HexCase {
    std::string text;
    int32_t value;
};

class HexToInt : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexToInt, ConvertsWithWrapAndBadDigitsAsMinusOne) {
    EXPECT_EQ(MappedBlobFile::hexToInt(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Values, HexToInt,
                         ::testing::Values(HexCase{"", 0}, HexCase{"0", 0}, HexCase{"FF", 255},
                                           HexCase{"ff", 255}, HexCase{"00000400", 1024},
                                           HexCase{"7FFFFFFF", INT32_MAX}, HexCase{"FFFFFFFF", -1},
                                           HexCase{"80000000", INT32_MIN},
                                           HexCase{"1G", 15},   // G counts as -1: 1*16 - 1
                                           HexCase{"G1", -15},  // 1 - 1*16
                                           HexCase{"123456789", 0x23456789}));

struct RefCase {
    std::string name;
    std::optional<std::pair<int32_t, int32_t>> ref;
};

class BlobReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(BlobReference, ParsesOnlyCompleteReferences) {
    const auto got = MappedBlobFile::parseReference(GetParam().name);
    ASSERT_EQ(got.has_value(), GetParam().ref.has_value()) << GetParam().name;
    if (got) {
        EXPECT_EQ(got->offset, GetParam().ref->first);
        EXPECT_EQ(got->length, GetParam().ref->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BlobReference,
                         ::testing::Values(RefCase{"h00000000_00000400", std::pair{0, 1024}},
                                           RefCase{"H000000FF_00000010", std::pair{255, 16}},
                                           RefCase{"h000000ff-00000010_rest", std::pair{255, 16}},
                                           RefCase{"hFFFFFFFF_00000001", std::pair{-1, 1}},
                                           RefCase{"h00000000_0000040", std::nullopt},
                                           RefCase{"x00000000_00000400", std::nullopt},
                                           RefCase{"h0000000G_00000010", std::nullopt},
                                           RefCase{"h00000010_0000001z", std::nullopt},
                                           RefCase{"hello", std::nullopt},
                                           RefCase{"", std::nullopt}));

class MappedBlobFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sqlc-blob-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        for (int i = 0; i < 2048; ++i) bytes_.push_back(static_cast<char>(i % 251));
        path_ = write("data.lob", bytes_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& content) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path folder_;
    std::string bytes_;
    std::string path_;
};

TEST_F(MappedBlobFileTest, SlicesComeFromTheFile) {
    MappedBlobFile file(path_);
    EXPECT_EQ(file.size(), 2048);
    EXPECT_EQ(file.position(), 0);
    ASSERT_NE(file.view(), nullptr);
    EXPECT_EQ(file.slice(1024, 1024, "h00000400_00000400"), bytes_.substr(1024, 1024));
    EXPECT_EQ(file.slice(255, 16, "H000000FF_00000010"), bytes_.substr(255, 16));
    EXPECT_EQ(file.slice(2048, 0, "h00000800_00000000"), "");
}

TEST_F(MappedBlobFileTest, RefusesReferencesOutsideTheFile) {
    MappedBlobFile file(path_);
    struct Bad {
        int64_t offset, length;
    };
    for (const Bad b : {Bad{2040, 16}, Bad{2049, 0}, Bad{-1, 1}, Bad{0, -1}, Bad{0, 2049}}) {
        try {
            file.slice(b.offset, b.length, "hPARAM");
            ADD_FAILURE() << "offset " << b.offset << " length " << b.length << " was read";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("hPARAM"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
        }
    }
}

TEST_F(MappedBlobFileTest, EmptyFileHasNoViewAndRefusesEveryReference) {
    MappedBlobFile file(write("empty.lob", ""));
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.view(), nullptr);
    file.map();
    EXPECT_EQ(file.view(), nullptr);
    EXPECT_THROW(file.slice(0, 0, "h00000000_00000000"), ScriptError);
}

TEST_F(MappedBlobFileTest, PositionBeyondSizeIsRefused) {
    MappedBlobFile file(path_);
    file.setPosition(100);
    EXPECT_EQ(file.position(), 100);
    file.setPosition(2049);
    EXPECT_EQ(file.position(), 100);
    file.setPosition(2048);
    EXPECT_EQ(file.position(), 2048);
}

TEST_F(MappedBlobFileTest, UnmapAndMapAgain) {
    MappedBlobFile file(path_);
    file.unmap();
    EXPECT_EQ(file.view(), nullptr);
    EXPECT_THROW(file.slice(0, 1, "h00000000_00000001"), ScriptError);
    file.map();
    ASSERT_NE(file.view(), nullptr);
    EXPECT_EQ(file.slice(0, 4, "h00000000_00000004"), bytes_.substr(0, 4));
}

TEST_F(MappedBlobFileTest, MissingFileRaisesSystemReason) {
    const std::string missing = (folder_ / "none.lob").string();
    try {
        MappedBlobFile file(missing);
        ADD_FAILURE() << "a missing blob file must raise";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sqlc::script
