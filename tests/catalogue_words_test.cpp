#include "tools/make_catalogue/bzip2_compress.h"
#include "tools/make_catalogue/catalogue_words.h"

#include <gtest/gtest.h>

#include <bzlib.h>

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
    for (const auto &[name, words] : cases)
        EXPECT_EQ(catalogue::iconWords(name), words) << name.toStdString();
}

TEST(CatalogueWords, CompressedArchiveDecodesToItsInput)
{
    const QByteArray data = QByteArray("catalogue ").repeated(10000);
    QByteArray archive = catalogue::compressBzip2(data);
    ASSERT_LT(archive.size(), data.size());
    QByteArray decoded(data.size() + 1, Qt::Uninitialized);
    auto length = unsigned(decoded.size());
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(decoded.data(), &length, archive.data(), unsigned(archive.size()), 0, 0),
              BZ_OK);
    EXPECT_EQ(decoded.left(length), data);
}
