/*
 * Frames the client protocol's length-prefixed packets. The encode functions write a little-endian
 * int32 total length, an int16 code and, for responses only, an int32 value, followed by the
 * payload. PacketDecoder buffers whatever bytes are fed and splits them back into Packets. It
 * keeps a read offset into its buffer rather than erasing each packet, and compacts only in feed.
 * Once it reports an Error, every later next call answers Error. PayloadWriter and PayloadReader
 * build and read payload fields in the same little-endian layout, with one pad byte after
 * odd-length text.
 */
#include "packetcodec.h"

namespace qmproto {

namespace {

// Writes the low 16 bits, least significant byte first; a wider value is cut, so 0x12345 writes
// 0x45 then 0x23.
void putInt16(std::string& out, std::int32_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

// Four bytes, least significant first; -1 writes FF FF FF FF.
void putInt32(std::string& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Assembles `bytes` bytes little-endian by walking from the last byte down, so {0x10, 0x00, 0x00,
// 0x00} with 4 gives 16. The caller must have checked that the bytes are present.
std::uint32_t getUint(const char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

// Buffers up to this size are kept between packets; a larger packet is
// gathered in a buffer of its own size, given back once it is taken.
constexpr std::size_t kKeptBufferBytes = 1u << 20;

} // namespace

PacketDecoder::PacketDecoder(Kind kind, std::size_t maxPacketBytes)
    : m_kind(kind)
    , m_max(maxPacketBytes)
{
}

std::size_t PacketDecoder::headerBytes() const
{
    return m_kind == Kind::Request ? kRequestHeaderBytes : kResponseHeaderBytes;
}

void PacketDecoder::feed(const char* data, std::size_t size)
{
    // Compacts only when at least half the buffer has already been returned, so erasing costs in
    // proportion to bytes consumed; with 100 bytes buffered and 60 taken, those 60 go before
    // appending.
    if (m_offset > 0 && m_offset >= m_buffer.size() / 2) {
        m_buffer.erase(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(data, size);
    // A large packet is gathered in one buffer of its own size, not in
    // buffers that double as it arrives (once a good part of it has come: a
    // bare header reserves nothing).
    if (pending() >= kKeptBufferBytes) {
        // The first four pending bytes are the next packet's length. Reserving only when that
        // length is within m_max keeps a bad length from allocating; next then reports it as an
        // error.
        const std::size_t length = getUint(m_buffer.data() + m_offset, 4);
        if (length <= m_max && m_buffer.capacity() < m_offset + length)
            m_buffer.reserve(m_offset + length);
    }
}

// Returns at most one packet per call, so the caller loops until NeedMore.
PacketDecoder::Result PacketDecoder::next(Packet& packet)
{
    if (!m_error.empty())
        return Result::Error;
    if (pending() < 4)
        return Result::NeedMore;
    const char* start = m_buffer.data() + m_offset;
    // Read as signed so a length with its top bit set turns negative and fails the lower bound,
    // e.g. FF FF FF FF is -1.
    const auto length = static_cast<std::int32_t>(getUint(start, 4));
    // The length includes the header, so anything shorter is malformed; setting m_error makes
    // every later call answer Error.
    if (length < static_cast<std::int32_t>(headerBytes()) || static_cast<std::size_t>(length) > m_max) {
        m_error = "Bad packet length " + std::to_string(length);
        return Result::Error;
    }
    if (pending() < static_cast<std::size_t>(length))
        return Result::NeedMore;
    packet.code = static_cast<std::int16_t>(getUint(start + 4, 2));
    packet.value = m_kind == Kind::Response ? static_cast<std::int32_t>(getUint(start + 6, 4)) : 0;
    // Moving the buffer avoids copying a large payload; the header is erased in place, and
    // m_offset is already 0 for the emptied buffer.
    if (m_offset == 0 && static_cast<std::size_t>(length) == m_buffer.size()) {
        // The buffer holds just this packet: it becomes the payload.
        packet.payload = std::move(m_buffer);
        packet.payload.erase(0, headerBytes());
        m_buffer = std::string();
        return Result::Complete;
    }
    // The payload is copied and the offset moves past this packet, leaving any following packets
    // buffered.
    packet.payload.assign(start + headerBytes(), static_cast<std::size_t>(length) - headerBytes());
    m_offset += static_cast<std::size_t>(length);
    // When every byte is consumed the buffer resets. Capacity grown past kKeptBufferBytes for one
    // large packet is released, while smaller capacity is kept for reuse.
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
        if (m_buffer.capacity() > kKeptBufferBytes)
            m_buffer.shrink_to_fit();
    }
    return Result::Complete;
}

PayloadWriter& PayloadWriter::int16(std::int32_t value)
{
    putInt16(m_data, value);
    return *this;
}

PayloadWriter& PayloadWriter::int32(std::int32_t value)
{
    putInt32(m_data, value);
    return *this;
}

PayloadWriter& PayloadWriter::bytes(std::string_view text)
{
    m_data.append(text);
    return *this;
}

PayloadWriter& PayloadWriter::padded(std::string_view text)
{
    m_data.append(text);
    // "abc" writes four bytes: the text and one NUL, which PayloadReader::padded skips.
    if (text.size() % 2)
        m_data.push_back('\0');
    return *this;
}

PayloadWriter& PayloadWriter::shortString(std::string_view text)
{
    // The unpadded length goes first, so "abc" becomes 03 00 'a' 'b' 'c' 00.
    int16(static_cast<std::int32_t>(text.size()));
    return padded(text);
}

bool PayloadReader::int16(std::int16_t& value)
{
    // A failed read leaves the offset unmoved.
    if (remaining() < 2)
        return false;
    value = static_cast<std::int16_t>(getUint(m_data.data() + m_offset, 2));
    m_offset += 2;
    return true;
}

bool PayloadReader::int32(std::int32_t& value)
{
    if (remaining() < 4)
        return false;
    value = static_cast<std::int32_t>(getUint(m_data.data() + m_offset, 4));
    m_offset += 4;
    return true;
}

bool PayloadReader::bytes(std::size_t size, std::string& text)
{
    if (remaining() < size)
        return false;
    text.assign(m_data.substr(m_offset, size));
    m_offset += size;
    return true;
}

bool PayloadReader::padded(std::size_t size, std::string& text)
{
    if (!bytes(size, text))
        return false;
    if (size % 2) {
        // A pad missing at the very end of the packet is tolerated.
        if (remaining() >= 1)
            ++m_offset;
    }
    return true;
}

bool PayloadReader::shortString(std::string& text, std::size_t maxBytes)
{
    std::int16_t size = 0;
    // A negative or oversized length fails after its two bytes are consumed; the reader is not
    // rewound.
    if (!int16(size) || size < 0 || static_cast<std::size_t>(size) > maxBytes)
        return false;
    return padded(static_cast<std::size_t>(size), text);
}

std::string PayloadReader::rest()
{
    std::string text(m_data.substr(m_offset));
    // Everything unread is taken and the reader is left at its end, so atEnd is then true.
    m_offset = m_data.size();
    return text;
}

std::string encodeRequest(std::int16_t command, std::string_view payload)
{
    std::string out;
    out.reserve(kRequestHeaderBytes + payload.size());
    // The length written is header plus payload: a 4-byte payload gives 10 here and 14 for a
    // response.
    putInt32(out, static_cast<std::int32_t>(kRequestHeaderBytes + payload.size()));
    putInt16(out, command);
    out.append(payload);
    return out;
}

std::string encodeResponse(std::int16_t status, std::int32_t value, std::string_view payload)
{
    std::string out;
    out.reserve(kResponseHeaderBytes + payload.size());
    putInt32(out, static_cast<std::int32_t>(kResponseHeaderBytes + payload.size()));
    putInt16(out, status);
    putInt32(out, value);
    out.append(payload);
    return out;
}

} // namespace qmproto
