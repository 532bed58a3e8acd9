#include <gtest/gtest.h>

#include "PngWriter.h"

namespace qv::levelgen {
namespace {

TEST(PngWriterTest, ChecksumsMatchTheirStandardValues) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(Crc32(bytes, text.size()), 0xCBF43926u);
    EXPECT_EQ(Adler32(bytes, text.size()), 0x091E01DEu);
}

TEST(PngWriterTest, StoredBlocksHoldEveryRowBehindItsFilterByte) {
    // 200 x 120 RGB rows make more than one 65535-byte stored block.
    RgbImage img(200, 120, 0x102030);
    img.Set(199, 119, 0xABCDEF);
    const std::string png = EncodePng(img);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    const std::size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const std::size_t raw = 120 * (1 + 200 * 3);
    const std::size_t blocks = (raw + 65534) / 65535;
    const std::size_t length = (std::uint8_t(png[idat - 4]) << 24) |
                               (std::uint8_t(png[idat - 3]) << 16) |
                               (std::uint8_t(png[idat - 2]) << 8) | std::uint8_t(png[idat - 1]);
    EXPECT_EQ(length, 2 + raw + 5 * blocks + 4);
    // The last pixel's bytes end the raw data, just before the Adler32 trailer.
    const std::size_t end = idat + 4 + length;
    EXPECT_EQ(png.substr(end - 7, 3), std::string("\xAB\xCD\xEF"));
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
}  // namespace qv::levelgen
