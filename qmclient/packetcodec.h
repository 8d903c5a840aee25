#pragma once

#include "protocol.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qmproto {

// One decoded packet. For a request `code` is the command and `value` is 0;
// for a response `code` is the server status and `value` the status value.
struct Packet {
    std::int16_t code = 0;
    std::int32_t value = 0;
    std::string payload;
};

// Turns a byte stream into packets. Socket code feeds whatever arrived and
// asks for packets until the answer is NeedMore. A length outside the limits
// is an Error, after which the stream is unusable.
class PacketDecoder {
public:
    enum class Kind { Request, Response };
    enum class Result { Complete, NeedMore, Error };

    explicit PacketDecoder(Kind kind, std::size_t maxPacketBytes = kMaxPacketBytes);

    void feed(const char* data, std::size_t size);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    Result next(Packet& packet);
    // Changes the largest length accepted from the next packet on (a server
    // allows larger packets once the client has logged in).
    void setMaxPacketBytes(std::size_t maxPacketBytes) { m_max = maxPacketBytes; }

    // Bytes buffered but not yet returned as a packet.
    std::size_t pending() const { return m_buffer.size() - m_offset; }
    const std::string& error() const { return m_error; }

private:
    std::size_t headerBytes() const;

    Kind m_kind;
    std::size_t m_max;
    std::string m_buffer;
    std::size_t m_offset = 0;
    std::string m_error;
};

// Builds the fields of a payload.
class PayloadWriter {
public:
    PayloadWriter& int16(std::int32_t value);
    PayloadWriter& int32(std::int32_t value);
    PayloadWriter& bytes(std::string_view text);
    // The text followed by a pad byte when its length is odd.
    PayloadWriter& padded(std::string_view text);
    // int16 length, text, pad.
    PayloadWriter& shortString(std::string_view text);

    const std::string& data() const { return m_data; }
    std::string take() { return std::move(m_data); }

private:
    std::string m_data;
};

// Reads the fields of a payload; every read fails cleanly past the end. It
// views the payload, which must outlive it.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view payload) : m_data(payload) {}

    bool int16(std::int16_t& value);
    bool int32(std::int32_t& value);
    bool bytes(std::size_t size, std::string& text);
    // `size` bytes, then the pad byte after an odd length.
    bool padded(std::size_t size, std::string& text);
    // int16 length (0..maxBytes), text, pad.
    bool shortString(std::string& text, std::size_t maxBytes);
    std::string rest();
    bool atEnd() const { return m_offset >= m_data.size(); }
    std::size_t remaining() const { return m_data.size() - m_offset; }

private:
    std::string_view m_data;
    std::size_t m_offset = 0;
};

std::string encodeRequest(std::int16_t command, std::string_view payload = {});
std::string encodeResponse(std::int16_t status, std::int32_t value, std::string_view payload = {});

} // namespace qmproto
