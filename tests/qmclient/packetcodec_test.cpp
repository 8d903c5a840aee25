// The packet codec: framing, limits, payload fields.
#include "packetcodec.h"

#include <gtest/gtest.h>

using namespace qmproto;

namespace {

// The first packet needs more than 13 bytes, so each of those bytes fed alone still gives
// NeedMore. The remaining bytes then arrive in one piece and both packets come out in order, after
// which nothing is left pending.
TEST(PacketDecoder, RequestsCompleteWhenTheDeclaredLengthHasArrived)
{
    const std::string bytes = encodeRequest(CmdExecute, "LIST VOC") + encodeRequest(CmdQuit);
    PacketDecoder decoder(PacketDecoder::Kind::Request);
    Packet packet;
    for (std::size_t i = 0; i < 13; ++i) {
        decoder.feed(bytes.substr(i, 1));
        EXPECT_EQ(decoder.next(packet), PacketDecoder::Result::NeedMore) << i;
    }
    decoder.feed(bytes.substr(13));
    ASSERT_EQ(decoder.next(packet), PacketDecoder::Result::Complete);
    EXPECT_EQ(packet.code, CmdExecute);
    EXPECT_EQ(packet.payload, "LIST VOC");
    ASSERT_EQ(decoder.next(packet), PacketDecoder::Result::Complete);
    EXPECT_EQ(packet.code, CmdQuit);
    EXPECT_EQ(packet.payload, "");
    EXPECT_EQ(decoder.next(packet), PacketDecoder::Result::NeedMore);
    // Zero pending bytes means both complete packets were consumed, with no leftover buffered.
    EXPECT_EQ(decoder.pending(), 0u);
}

TEST(PacketDecoder, ResponsesCarryStatusAndValue)
{
    PacketDecoder decoder(PacketDecoder::Kind::Response);
    // The payload is built with an explicit length of 3 so its embedded NUL is kept.
    decoder.feed(encodeResponse(SvLocked, 1234567, std::string("a\0\xFF", 3)));
    Packet packet;
    ASSERT_EQ(decoder.next(packet), PacketDecoder::Result::Complete);
    EXPECT_EQ(packet.code, SvLocked);
    EXPECT_EQ(packet.value, 1234567);
    EXPECT_EQ(packet.payload, std::string("a\0\xFF", 3));
}

// Each declared length is invalid for its kind: 5 is below the request header size and 9 below the
// larger response header, alongside zero, a negative value and 1001, one over the limit of 1000
// given to the decoder.
TEST(PacketDecoder, LengthsOutsideTheLimitsAreErrors)
{
    const struct {
        const char* name;
        PacketDecoder::Kind kind;
        std::int32_t length;
    } cases[] = {
        {"zero", PacketDecoder::Kind::Request, 0},
        {"below request header", PacketDecoder::Kind::Request, 5},
        {"below response header", PacketDecoder::Kind::Response, 9},
        {"negative", PacketDecoder::Kind::Request, -1},
        {"above the limit", PacketDecoder::Kind::Request, 1001},
    };
    for (const auto& c : cases) {
        PacketDecoder decoder(c.kind, 1000);
        // The header is written by hand so any length, including impossible ones, can be declared:
        // a 32-bit length, a 16-bit code and a 32-bit field.
        decoder.feed(PayloadWriter().int32(c.length).int16(1).int32(0).take());
        Packet packet;
        EXPECT_EQ(decoder.next(packet), PacketDecoder::Result::Error) << c.name;
        // The error is sticky: a second call returns Error again instead of trying to resync.
        EXPECT_EQ(decoder.next(packet), PacketDecoder::Result::Error) << c.name;
        EXPECT_FALSE(decoder.error().empty()) << c.name;
    }
}

// Both expected strings are built with explicit lengths, 14 and 10, so their embedded zero bytes
// count.
TEST(PacketCodec, LoginExampleOfTheProtocolSheet)
{
    const std::string payload = PayloadWriter().shortString("abc").shortString("").take();
    EXPECT_EQ(encodeRequest(CmdLogin, payload),
              std::string("\x0E\x00\x00\x00\x18\x00\x03\x00" "abc\x00\x00\x00", 14));
    EXPECT_EQ(encodeResponse(SvOk, 0), std::string("\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10));
}

TEST(PayloadReader, ReadsFieldsAndFailsCleanlyPastTheEnd)
{
    // The writer appends fields in call order, and the reader must take them back in the same
    // order.
    const std::string payload = PayloadWriter().int16(-2).int32(70000).shortString("odd").padded("ab").bytes("tail").take();
    PayloadReader reader(payload);
    std::int16_t s = 0;
    std::int32_t l = 0;
    std::string text;
    ASSERT_TRUE(reader.int16(s));
    EXPECT_EQ(s, -2);
    ASSERT_TRUE(reader.int32(l));
    EXPECT_EQ(l, 70000);
    // The second argument is the largest length accepted; "odd" fits within 10.
    ASSERT_TRUE(reader.shortString(text, 10));
    EXPECT_EQ(text, "odd");
    ASSERT_TRUE(reader.padded(2, text));
    EXPECT_EQ(text, "ab");
    // rest returns the unread bytes and consumes them, which is why the 2-byte read after it fails
    // even though "tail" had 4 bytes.
    EXPECT_EQ(reader.rest(), "tail");
    EXPECT_FALSE(reader.int16(s));
    EXPECT_FALSE(reader.bytes(1, text));

    // The declared length 5 is more than the 2 bytes that follow, so the read fails.
    const std::string tooLong = PayloadWriter().int16(5).bytes("ab").take();
    PayloadReader bad(tooLong);
    EXPECT_FALSE(bad.shortString(text, 10));
    const std::string sixBytes = PayloadWriter().shortString("abcdef").take();
    PayloadReader overLimit(sixBytes);
    // The stored string is 6 bytes long, over the limit of 3.
    EXPECT_FALSE(overLimit.shortString(text, 3));
}

} // namespace
