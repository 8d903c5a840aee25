// libFuzzer target: arbitrary bytes into both kinds of packet decoder and
// the payload reader. Nothing may crash or read out of bounds.
#include "packetcodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto kind : {qmproto::PacketDecoder::Kind::Request, qmproto::PacketDecoder::Kind::Response}) {
        qmproto::PacketDecoder decoder(kind, 1 << 20);
        const std::size_t half = size / 2;
        decoder.feed(bytes.substr(0, half));
        qmproto::Packet packet;
        while (decoder.next(packet) == qmproto::PacketDecoder::Result::Complete) {
        }
        decoder.feed(bytes.substr(half));
        while (decoder.next(packet) == qmproto::PacketDecoder::Result::Complete) {
            qmproto::PayloadReader reader(packet.payload);
            std::int16_t n = 0;
            std::int32_t l = 0;
            std::string text;
            while (reader.int16(n) && reader.int32(l) && l >= 0 && reader.padded(std::size_t(l), text)) {
            }
            reader.shortString(text, 255);
            reader.rest();
        }
    }
    return 0;
}
