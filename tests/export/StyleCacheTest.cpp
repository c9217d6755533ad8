/*
 * Tests the style list an export file keeps and the directory that shares such lists by file name.
 * add returns the index of an equal style or appends a new one, and writes the hash into the
 * caller's copy. forFile hands out shared pointers, so a list lives as long as somebody holds it,
 * and asking again for a live one returns the same object with the given default style added.
 * Indices must stay stable, because cells refer to styles by index.
 */
#include <gtest/gtest.h>

#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/StyleCache.h"

using namespace sqlc::exports;

namespace {
// Differs from the default style in its alignment, so the two never share an index. The hash is
// still 0 until the style is added to a cache.
ExportCellStyle leftStyle() {
    ExportCellStyle s = defaultCellStyle();
    s.alignment = ExportAlignment::Left;
    return s;
}

// Each test has a directory of its own, as each export environment has.
class StyleCaches : public ::testing::Test {
  protected:
    StyleCacheDirectory caches;
};
}  // namespace

TEST_F(StyleCaches, AddDeduplicatesAndSetsTheCallersHash) {
    const auto cache = caches.forFile("/tmp/dedup.html", defaultCellStyle());
    ExportCellStyle a = leftStyle();
    EXPECT_EQ(cache->add(a), 0);  // a new cache starts empty
    // Here the hash is computed from a style whose hash field is already filled, elsewhere from
    // one where it is 0. Both must agree, so the field itself cannot take part.
    EXPECT_EQ(a.hash, styleHash(a));
    ExportCellStyle again = leftStyle();
    EXPECT_EQ(again.hash, 0u);
    // The style comes in with hash 0 while the stored one has its hash set, and it must still be
    // found as equal.
    EXPECT_EQ(cache->add(again), 0);
    EXPECT_EQ(again.hash, a.hash);

    ExportCellStyle otherBorder = leftStyle();
    otherBorder.borders[kBorderRight].color = 0x123456;
    EXPECT_EQ(cache->add(otherBorder), 1);
    ExportCellStyle centre = defaultCellStyle();
    EXPECT_EQ(cache->add(centre), 2);
    // Goes back to an older entry after another style was added in between; the index must not
    // change and the list must not grow.
    EXPECT_EQ(cache->add(otherBorder), 1);
    EXPECT_EQ(cache->count(), 3);
    EXPECT_EQ(cache->item(1).borders[kBorderRight].color, 0x123456);
    EXPECT_EQ(cache->item(1).hash, otherBorder.hash);
}

TEST_F(StyleCaches, BytesAfterTheFontNameTerminatorMakeADifferentStyle) {
    const auto cache = caches.forFile("/tmp/tail.html", defaultCellStyle());
    ExportCellStyle a = leftStyle();
    ExportCellStyle b = leftStyle();
    // The byte lies behind the end of the name, so both names read the same. Styles are compared
    // over the whole stored block, so this one byte makes a second entry.
    b.fontName[20] = 'z';
    EXPECT_EQ(fontNameOf(a), fontNameOf(b));
    EXPECT_EQ(cache->add(a), 0);
    EXPECT_EQ(cache->add(b), 1);
}

TEST_F(StyleCaches, ItemOutsideTheListIsRefused) {
    const auto cache = caches.forFile("/tmp/items.html", defaultCellStyle());
    try {
        // The cache was just created and holds nothing, so even index 0 is out of range and must
        // throw.
        cache->item(0);
        FAIL() << "no error";
    } catch (const ExportDataError& e) {
        EXPECT_STREQ(e.what(), "Invalid style index 0");
    }
}

TEST_F(StyleCaches, DirectoryMatchesNamesWithoutRegardToCase) {
    const int before = caches.liveCount();
    auto first = caches.forFile("/tmp/Rapor.HTML", defaultCellStyle());
    EXPECT_EQ(first->count(), 0);
    EXPECT_EQ(caches.liveCount(), before + 1);

    auto second = caches.forFile("/TMP/rapor.html", defaultCellStyle());
    EXPECT_EQ(second, first);
    // Two owners, first and second: the directory itself does not count as one, otherwise a cache
    // could never expire.
    EXPECT_EQ(first.use_count(), 2);
    ASSERT_EQ(first->count(), 1);  // the default style was added
    EXPECT_EQ(styleBlock(first->item(0)), styleBlock(defaultCellStyle()));

    {
        // Turkish letters of the system code page fold too.
        const auto turkish = caches.forFile(
            "/tmp/\xC5\x9F"
            "irket.html",
            defaultCellStyle());  // ş
        const auto upper = caches.forFile(
            "/tmp/\xC5\x9E"
            "IRKET.HTML",
            defaultCellStyle());  // Ş
        EXPECT_EQ(turkish, upper);
        EXPECT_NE(turkish, first);

        const auto other = caches.forFile("/tmp/rapor2.html", defaultCellStyle());
        EXPECT_NE(other, first);
    }

    // Dropping one of two holders keeps the cache. Only when first is reset as well does the
    // directory's count fall back.
    second.reset();
    EXPECT_EQ(caches.liveCount(), before + 1);
    EXPECT_EQ(first.use_count(), 1);
    first.reset();
    EXPECT_EQ(caches.liveCount(), before);

    // The name matches the earlier one apart from case, yet the list is empty, so nothing of the
    // expired cache is carried over.
    const auto fresh = caches.forFile("/tmp/RAPOR.html", defaultCellStyle());
    EXPECT_EQ(fresh->count(), 0);
}

TEST_F(StyleCaches, CacheLivesWhileAnyHolderKeepsIt) {
    const int before = caches.liveCount();
    auto writer = caches.forFile("/tmp/busy.html", defaultCellStyle());
    ExportCellStyle s = leftStyle();
    writer->add(s);
    {
        const auto other = caches.forFile("/tmp/busy.html", defaultCellStyle());
        EXPECT_EQ(other, writer);
        // The second request joins the live cache and adds the default style to it, which is why
        // the count below is 2 although only one style was added by hand.
        EXPECT_EQ(writer.use_count(), 2);
    }
    EXPECT_EQ(writer->count(), 2);  // the left style and the default the second holder added
    EXPECT_EQ(caches.liveCount(), before + 1);
    writer.reset();
    EXPECT_EQ(caches.liveCount(), before);
    // The temporary pointer makes a new cache for the same name, and the two old styles are not in
    // it.
    EXPECT_EQ(caches.forFile("/tmp/busy.html", defaultCellStyle())->count(), 0);
}

TEST_F(StyleCaches, StylesAddedInTurnKeepTheirIndicesAndHashes) {
    const auto cache = caches.forFile("/tmp/turns.html", defaultCellStyle());
    std::vector<ExportCellStyle> styles;
    for (int i = 0; i < 7; ++i) {  // more than the recently used ones kept aside
        ExportCellStyle s = leftStyle();
        s.backColor = i;
        styles.push_back(s);
    }
    for (int round = 0; round < 3; ++round) {
        // The first seven entries add the styles in order, so index and loop value agree. The
        // repeated 6 asks for the style just used, and 3, 0 and 5 jump back to older ones. In
        // rounds two and three everything must be found again without new entries.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 6, 3, 0, 5}) {
            // A copy is added so that the originals keep hash 0 and each add has to fill it in
            // again.
            ExportCellStyle s = styles[static_cast<size_t>(i)];
            EXPECT_EQ(cache->add(s), i) << "round " << round;
            EXPECT_EQ(s.hash, styleHash(styles[static_cast<size_t>(i)]));
        }
    }
    EXPECT_EQ(cache->count(), 7);
}
