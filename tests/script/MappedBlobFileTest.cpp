// Blob file mapping, reference parsing and the bounds of references.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>

#include "script/MappedBlobFile.h"
#include "script/ScriptError.h"
#include "support/Files.h"

namespace sqlc::script {
namespace {

// A hex text and the signed 32-bit number it must give.
struct HexCase {
    std::string text;
    int32_t value;
};

class HexToInt : public ::testing::TestWithParam<HexCase> {};

// A bad digit does not make the whole result -1; it only counts as -1 at its own place, and the
// other digits still add up.
TEST_P(HexToInt, ConvertsWithWrapAndBadDigitsAsMinusOne) {
    EXPECT_EQ(MappedBlobFile::hexToInt(GetParam().text), GetParam().value) << GetParam().text;
}

// Only the low 32 bits survive: of nine digits the leading 1 drops out, leaving 0x23456789. Eight
// digits with the top bit set come out negative, and an empty text gives 0.
INSTANTIATE_TEST_SUITE_P(Values, HexToInt,
                         ::testing::Values(HexCase{"", 0}, HexCase{"0", 0}, HexCase{"FF", 255},
                                           HexCase{"ff", 255}, HexCase{"00000400", 1024},
                                           HexCase{"7FFFFFFF", INT32_MAX}, HexCase{"FFFFFFFF", -1},
                                           HexCase{"80000000", INT32_MIN},
                                           HexCase{"1G", 15},   // G counts as -1: 1*16 - 1
                                           HexCase{"G1", -15},  // 1 - 1*16
                                           HexCase{"123456789", 0x23456789}));

// ref holds the expected offset and length, or nullopt when the name must not parse as a
// reference.
struct RefCase {
    std::string name;
    std::optional<std::pair<int32_t, int32_t>> ref;
};

class BlobReference : public ::testing::TestWithParam<RefCase> {};

TEST_P(BlobReference, ParsesOnlyCompleteReferences) {
    const auto got = MappedBlobFile::parseReference(GetParam().name);
    // Must be fatal: the checks below dereference the expected pair, which is empty for refused
    // names.
    ASSERT_EQ(got.has_value(), GetParam().ref.has_value()) << GetParam().name;
    if (got) {
        EXPECT_EQ(got->offset, GetParam().ref->first);
        EXPECT_EQ(got->length, GetParam().ref->second);
    }
}

// Accepted names have h or H, eight hex digits, a separator (_ or - here) and eight more; text
// after that is ignored. Bad digits are refused here, though hexToInt would convert them. An
// offset of FFFFFFFF still parses, as -1; it is read() that refuses negative offsets.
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
        // The pattern repeats every 251 bytes, which does not divide 1024 or other powers of two,
        // so a read from such a wrong offset shows: byte 0 is 0, while byte 1024 is 20.
        for (int i = 0; i < 2048; ++i) bytes_.push_back(static_cast<char>(i % 251));
        path_ = write("data.lob", bytes_);
    }
    std::string write(const std::string& name, const std::string& content) {
        return temp_.write(name, content);
    }

    testsupport::TempFolder temp_{"sqlc-blob-"};
    // Must stay declared after temp_, because members are initialised in declaration order and
    // this one calls temp_.
    const std::filesystem::path& folder_ = temp_.path();
    std::string bytes_;
    std::string path_;
};

TEST_F(MappedBlobFileTest, ReadsComeFromTheFile) {
    MappedBlobFile file(path_);
    EXPECT_EQ(file.size(), 2048);
    EXPECT_EQ(file.position(), 0);
    ASSERT_NE(file.view(), nullptr);
    EXPECT_EQ(file.read(1024, 1024, "h00000400_00000400"), bytes_.substr(1024, 1024));
    EXPECT_EQ(file.read(255, 16, "H000000FF_00000010"), bytes_.substr(255, 16));
    // An empty range may start exactly at the end; one byte further, at 2049, it is refused in the
    // next test.
    EXPECT_EQ(file.read(2048, 0, "h00000800_00000000"), "");
}

TEST_F(MappedBlobFileTest, RefusesReferencesOutsideTheFile) {
    MappedBlobFile file(path_);
    struct Bad {
        int64_t offset, length;
    };
    // In turn: an end at 2056 past the 2048 bytes, an empty range starting past the end, a
    // negative offset, a negative length, and a length one byte too long.
    for (const Bad b : {Bad{2040, 16}, Bad{2049, 0}, Bad{-1, 1}, Bad{0, -1}, Bad{0, 2049}}) {
        try {
            file.read(b.offset, b.length, "hPARAM");
            ADD_FAILURE() << "offset " << b.offset << " length " << b.length << " was read";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("hPARAM"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
        }
    }
}

// Another program shortening or rewriting the blob file while it is open: each
// read sees the file as it is then, and a range past its new end is refused
// like any reference outside the file (reading such a range through the
// mapping would kill the process with SIGBUS).
TEST_F(MappedBlobFileTest, ReadsFollowTheFileWhenItShrinksOrIsRewritten) {
    // 12298 bytes, so the range at 8192 starts the third 4096-byte page and lies wholly past the
    // end once the file is cut to 0 or 20 bytes.
    const std::string big(3 * 4096 + 10, 'b');
    const std::string path = write("moving.lob", big);
    MappedBlobFile file(path);
    ASSERT_NE(file.view(), nullptr);
    EXPECT_EQ(file.read(8192, 16, "h00002000_00000010"), big.substr(8192, 16));

    struct Change {
        std::string content;  // the file after another program changed it
        int64_t offset, length;
        bool inside;
    };
    const std::string other = "0123456789abcdefghij";
    // The bound is the size at the moment of the read: with 20 bytes, 15 + 6 = 21 is refused but
    // the empty range at 20 passes. The last case reads the 20 bytes appended after 12298, beyond
    // the size the file had when opened.
    for (const Change& c :
         {Change{"", 8192, 16, false}, Change{"", 0, 0, true}, Change{"", 0, 1, false},
          Change{other, 8192, 16, false}, Change{other, 4, 8, true}, Change{other, 15, 6, false},
          Change{other, 20, 0, true}, Change{big + other, 12298, 20, true}}) {
        // Cutting to zero first leaves no old tail behind shorter content. Opening with in and out
        // then writes into the same existing file instead of creating one, so the open object
        // still refers to it.
        ASSERT_EQ(::truncate(path.c_str(), 0), 0);
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << c.content;
        const std::string what = "offset " + std::to_string(c.offset) + " length " +
                                 std::to_string(c.length) + " of " +
                                 std::to_string(c.content.size()) + " bytes";
        try {
            const std::string got = file.read(c.offset, c.length, "hMOVED");
            EXPECT_TRUE(c.inside) << what << " was read";
            EXPECT_EQ(got, c.content.substr(c.offset, c.length)) << what;
        } catch (const ScriptError& e) {
            EXPECT_FALSE(c.inside) << what << ": " << e.what();
            // The size named is the current one, such as 20 bytes, not the 12298 seen at opening.
            EXPECT_EQ(std::string(e.what()),
                      "Blob reference \"hMOVED\" lies outside of blob file \"" + path + "\" (" +
                          std::to_string(c.content.size()) + " bytes).");
        }
    }
    // size() keeps the value from opening, although the last change left 12318 bytes, so it cannot
    // serve as the bound for a read.
    EXPECT_EQ(file.size(), static_cast<int64_t>(big.size()));
}

TEST_F(MappedBlobFileTest, EmptyFileHasNoViewAndRefusesEveryReference) {
    MappedBlobFile file(write("empty.lob", ""));
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.view(), nullptr);
    // Mapping an empty file again is no error; it just leaves the view null.
    file.map();
    EXPECT_EQ(file.view(), nullptr);
    // Without a view even an empty range at 0 is refused, unlike in a file that was emptied after
    // it had been mapped.
    EXPECT_THROW(file.read(0, 0, "h00000000_00000000"), ScriptError);
}

TEST_F(MappedBlobFileTest, PositionBeyondSizeIsRefused) {
    MappedBlobFile file(path_);
    file.setPosition(100);
    EXPECT_EQ(file.position(), 100);
    // A position past the end is ignored without an exception and the old one stays; 2048, the end
    // itself, is still allowed.
    file.setPosition(2049);
    EXPECT_EQ(file.position(), 100);
    file.setPosition(2048);
    EXPECT_EQ(file.position(), 2048);
}

TEST_F(MappedBlobFileTest, UnmapAndMapAgain) {
    MappedBlobFile file(path_);
    file.unmap();
    EXPECT_EQ(file.view(), nullptr);
    // The range is inside the file, but reading needs a view; map() on the same object brings it
    // back.
    EXPECT_THROW(file.read(0, 1, "h00000000_00000001"), ScriptError);
    file.map();
    ASSERT_NE(file.view(), nullptr);
    EXPECT_EQ(file.read(0, 4, "h00000000_00000004"), bytes_.substr(0, 4));
}

TEST_F(MappedBlobFileTest, MissingFileRaisesSystemReason) {
    const std::string missing = (folder_ / "none.lob").string();
    try {
        // The constructor itself must throw, with both the system's reason and the path in the
        // message.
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
