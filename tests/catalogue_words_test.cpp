/*
 * Checks the catalogue's word list for icon names against a table of names with their expected
 * words in order. It also checks that a bzip2 archive of a repetitive input is smaller than that
 * input and decodes back to the same bytes.
 */
#include "storage/bzip2.h"

#include "tools/make_catalogue/catalogue_words.h"
#include <QBuffer>

#include <gtest/gtest.h>

TEST(CatalogueWords, WordsOfIconNames)
{
    const struct
    {
        QString name;
        QStringList words;
    } cases[] = {
        {"abTesting", {"ab", "testing", "abTesting", "abtesting"}},
        {"numeric10BoxOutline", {"numeric", "10", "box", "outline", "numeric10BoxOutline", "numeric10boxoutline"}},
        {"BTC_ALT", {"btc", "alt", "BTC_ALT", "btc_alt"}},
        {"ten_k", {"ten", "k", "ten_k"}},
        {"home", {"home"}},
        // Chip words that the name's split alone does not give.
        {"alphaABox", {"alpha", "abox", "box", "alphaABox", "alphaabox"}},
        {"grid_3x3", {"grid", "3", "x", "3x", "grid_3x3"}},
        {"w3c", {"w", "3", "c", "3c", "w3c"}},
        {"bxl_500px", {"bxl", "500", "px", "0px", "bxl_500px"}},
        {"IOSApp", {"iosapp", "app", "IOSApp"}},
    };
    // The expected lists name each word once even where the split repeats it: grid_3x3 lists "3"
    // only once, and home gives just itself. The name is printed on failure so the failing row
    // shows.
    for (const auto &[name, words] : cases)
        EXPECT_EQ(catalogue::iconWords(name), words) << name.toStdString();
}

TEST(CatalogueWords, CompressedArchiveDecodesToItsInput)
{
    const QByteArray data = QByteArray("catalogue ").repeated(10000);
    const QByteArray archive = storage::compressBzip2(data);
    // The input is one ten-byte phrase repeated 10000 times, 100000 bytes, so a working compressor
    // must come out smaller before the decode is worth checking.
    ASSERT_LT(archive.size(), data.size());
    QBuffer decoded;
    decoded.open(QIODevice::WriteOnly);
    storage::decodeBzip2(archive, decoded);
    EXPECT_EQ(decoded.data(), data);
}
