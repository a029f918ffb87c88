#include "platform/io/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveRecord.h"
#include "platform/io/FileException.h"
#include "platform/io/MemFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <typename Fn>
Bytes Store(Fn write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  return file.Detach();
}

TEST(ArchiveTest, WritesScalarsLittleEndian) {
  Bytes bytes = Store([](CArchive& ar) {
    ar << uint8_t{0xAB} << int16_t{-2} << int32_t{0x01020304} << uint32_t{0xFFFFFFFE} << 1.0f << -2.0
       << CTime(static_cast<std::time_t>(0x5A000000));
  });
  const Bytes expected = {0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80,
                          0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0, 0x00, 0x00, 0x00, 0x5A};
  EXPECT_EQ(bytes, expected);

  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  uint8_t b;
  int16_t s;
  int32_t i;
  uint32_t u;
  float f;
  double d;
  CTime t;
  ar >> b >> s >> i >> u >> f >> d >> t;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(i, 0x01020304);
  EXPECT_EQ(u, 0xFFFFFFFEu);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, -2.0);
  EXPECT_EQ(t.GetTime(), 0x5A000000);
}

TEST(ArchiveTest, StringLengthPrefixes) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'a');
    Bytes bytes = Store([&](CArchive& ar) { ar << text; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    std::string back;
    ar >> back;
    EXPECT_EQ(back, text) << c.length;
  }
}

TEST(ArchiveTest, StringsAreCodePage932OnDisk) {
  Bytes bytes = Store([](CArchive& ar) { ar << std::string("壁") << std::string("ﾌﾟﾚｰﾄ"); });
  const Bytes expected = {0x02, 0x95, 0xC7, 0x05, 0xCC, 0xDF, 0xDA, 0xB0, 0xC4};
  EXPECT_EQ(bytes, expected);
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  std::string wall, plate;
  ar >> wall >> plate;
  EXPECT_EQ(wall, "壁");
  EXPECT_EQ(plate, "ﾌﾟﾚｰﾄ");
}

// Each damaged input must throw the archive exception without reading outside
// the bytes it was given (the sanitizers watch the reads).
TEST(ArchiveTest, DamagedInputThrows) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"int32 cut short", {0x01, 0x02}},
      {"string longer than the rest", {0x05, 'a', 'b'}},
      {"16-bit length cut short", {0xFF, 0x10}},
      {"32-bit length far past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
      {"wide string marker", {0xFF, 0xFE, 0xFF, 0x01, 'a'}},
      {"not code page 932", {0x02, 0x81, 0x0A}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    CMemFile file(c.bytes.data(), c.bytes.size());
    CArchive ar(&file, CArchive::load);
    std::string s = "kept";
    int32_t i;
    if (c.bytes.size() == 2 && c.bytes[0] == 0x01) {
      EXPECT_THROW(ar >> i, CArchiveException) << c.what;
    } else {
      EXPECT_THROW(ar >> s, CArchiveException) << c.what;
      EXPECT_EQ(s, "kept") << c.what;
    }
  }
}

// An error raised while records are named says the innermost one, its own
// name once read and the byte where it starts; outside every record it
// names none.
TEST(ArchiveTest, ErrorsNameTheRecordAndTheByteWhereItStarts) {
  const Bytes bytes = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  int32_t value = 0;
  {
    const ArchiveRecordScope document(ar, "ﾓﾃﾞﾙﾃﾞｰﾀ");
    ar >> value;
    {
      const ArchiveRecordScope wall(ar, "壁");
      ar >> value;
      try {
        ar >> value;
        ADD_FAILURE() << "read past the end";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_record, "壁");
        EXPECT_EQ(e.m_position, 4);
        EXPECT_STREQ(e.what(), "ﾌｧｲﾙが途中で終わっています (壁のﾃﾞｰﾀ : 4 ﾊﾞｲﾄ目から)");
      }
      // Once the reader has its name, the record is named by it too; a
      // refusal says what was wrong in its own words.
      ArchiveRecordScope::NameCurrent("壁1");
      const CArchiveException refused =
          CArchiveException::Refusal(CArchiveException::badSchema, "壁の厚さが数ではありません");
      EXPECT_EQ(refused.m_name, "壁1");
      EXPECT_STREQ(refused.what(), "壁の厚さが数ではありません (壁のﾃﾞｰﾀ \"壁1\" : 4 ﾊﾞｲﾄ目から)");
    }
    // A reader's own refusal names the record too.
    const CArchiveException refused(CArchiveException::badSchema);
    EXPECT_EQ(refused.m_record, "ﾓﾃﾞﾙﾃﾞｰﾀ");
    EXPECT_EQ(refused.m_name, "");
    EXPECT_EQ(refused.m_position, 0);
  }
  EXPECT_EQ(ArchiveRecordScope::Current(), nullptr);
  const CArchiveException outside(CArchiveException::badSchema);
  EXPECT_EQ(outside.m_record, "");
  EXPECT_EQ(outside.m_position, -1);
  EXPECT_STREQ(outside.what(), "ﾌｧｲﾙに正しくないﾃﾞｰﾀがあります");
}

// What a failed read tells the user is in Japanese, whatever the reader
// raised: an archive or file error its own words, any other error (a list
// index a damaged file put out of range) that the file holds wrong data.
TEST(ArchiveTest, ReadFailureReasonsAreTheSystemsOwnWords) {
  EXPECT_EQ(ReadFailureReason(CArchiveException(CArchiveException::badIndex)), "ﾌｧｲﾙの中の数か番号が正しくありません");
  EXPECT_EQ(ReadFailureReason(CFileException(CFileException::hardIO, 5, "a.kvm")),
            "ﾌｧｲﾙの入出力でｴﾗｰが発生しました (ｼｽﾃﾑｴﾗｰ 5) : a.kvm");
  EXPECT_EQ(ReadFailureReason(std::out_of_range("invalid vector<T> subscript")), "ﾌｧｲﾙに正しくないﾃﾞｰﾀがあります");
}

// A string is converted in the buffer when it fits there and through a copy
// when it spans the buffer's end; both give the same bytes and strings.
TEST(ArchiveTest, StringsAtEveryPlaceOfTheBuffer) {
  constexpr unsigned kBufferSize = 16;
  const std::string text = "ﾌﾟﾚｰﾄ壁A";
  const Bytes encoded = {0x08, 0xCC, 0xDF, 0xDA, 0xB0, 0xC4, 0x95, 0xC7, 'A'};
  for (size_t filler = 0; filler < 2 * kBufferSize; ++filler) {
    CMemFile out;
    CArchive store(&out, CArchive::store, kBufferSize);
    for (size_t i = 0; i < filler; ++i) store << uint8_t{0xEE};
    store << text << text;
    store.Close();
    const Bytes bytes = out.Detach();
    Bytes expected(filler, 0xEE);
    for (int copy = 0; copy < 2; ++copy) expected.insert(expected.end(), encoded.begin(), encoded.end());
    ASSERT_EQ(bytes, expected) << filler;

    CMemFile in(bytes.data(), bytes.size());
    CArchive load(&in, CArchive::load, kBufferSize);
    for (size_t i = 0; i < filler; ++i) {
      uint8_t b;
      load >> b;
    }
    std::string first = "a longer string that was there before";
    std::string second;
    load >> first >> second;
    EXPECT_EQ(first, text) << filler;
    EXPECT_EQ(second, text) << filler;
  }
}

TEST(ArchiveTest, ReadCountRefusesCountsTheRestCannotHold) {
  Bytes bytes = Store([](CArchive& ar) { ar << int32_t{-1} << int32_t{3} << int32_t{1000} << 1.0 << 2.0 << 3.0; });
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  try {
    ar.ReadCount(8);
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  EXPECT_EQ(ar.ReadCount(1), 3);
  EXPECT_THROW(ar.ReadCount(8), CArchiveException);  // 1000 doubles, 24 bytes left
}

TEST(ArchiveTest, RawBlocksCrossTheBufferBoundary) {
  Bytes payload(10000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  Bytes bytes = Store([&](CArchive& ar) {
    ar << uint8_t{1};
    ar.Write(payload.data(), payload.size());
    ar << int32_t{42};
  });
  ASSERT_EQ(bytes.size(), 1 + payload.size() + 4);

  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load, 64);
  uint8_t first;
  ar >> first;
  Bytes back(payload.size());
  EXPECT_EQ(ar.Read(back.data(), static_cast<uint32_t>(back.size())), back.size());
  EXPECT_EQ(back, payload);
  int32_t last;
  ar >> last;
  EXPECT_EQ(last, 42);
  uint8_t more[4];
  EXPECT_EQ(ar.Read(more, 4), 0u);
  EXPECT_THROW(ar.ReadExact(more, 1), CArchiveException);
}

TEST(ArchiveTest, FlushPositionAndSeekOnTheFile) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar << int32_t{0} << int32_t{7};
  EXPECT_EQ(ar.GetPosition(), 8u);
  EXPECT_EQ(file.GetLength(), 0u);  // still in the buffer
  ar.Flush();
  EXPECT_EQ(file.GetLength(), 8u);
  // Patch the first field afterwards, as records with end offsets do.
  ar.Seek(0);
  ar << int32_t{99};
  ar.Seek(8);
  ar << uint8_t{5};
  ar.Close();

  file.SeekToBegin();
  CArchive in(&file, CArchive::load);
  int32_t a, b;
  uint8_t c;
  in >> a;
  EXPECT_EQ(in.GetPosition(), 4u);
  in.Flush();
  EXPECT_EQ(file.GetPosition(), 4u);  // the read-ahead was given back
  in >> b >> c;
  EXPECT_EQ(a, 99);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(c, 5);
}

TEST(ArchiveTest, WrongDirectionAndFailingFileThrow) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  int32_t v;
  EXPECT_THROW(storing >> v, CArchiveException);
  storing.Abort();

  const uint8_t bytes[] = {1, 2, 3, 4};
  CMemFile view(bytes, sizeof bytes);
  CArchive loading(&view, CArchive::load);
  EXPECT_THROW(loading << int32_t{1}, CArchiveException);

  CFile full("/dev/full", CFile::modeWrite);
  CArchive ar(&full, CArchive::store);
  EXPECT_THROW(
      {
        ar << std::string(5000, 'x');  // more than a buffer: reaches the file
        ar.Close();
      },
      CFileException);
}

// A closed or aborted archive refuses every field, not only those that miss
// the buffer: a field taken into the buffer after Close would be lost unseen.
TEST(ArchiveTest, ClosedArchiveRefusesFields) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  storing << int32_t{1};
  storing.Close();
  EXPECT_THROW(storing << int32_t{2}, CArchiveException);
  EXPECT_THROW(storing << uint8_t{3}, CArchiveException);
  EXPECT_THROW(storing << 1.5, CArchiveException);
  EXPECT_EQ(file.GetLength(), 4u);

  CMemFile aborted;
  CArchive dropped(&aborted, CArchive::store);
  dropped.Abort();
  EXPECT_THROW(dropped << int16_t{4}, CArchiveException);

  const uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0};
  CMemFile view(bytes, sizeof bytes);
  CArchive loading(&view, CArchive::load);
  int32_t v = 0;
  loading >> v;
  EXPECT_EQ(v, 1);
  loading.Close();
  EXPECT_THROW(loading >> v, CArchiveException);
  uint8_t b = 0;
  EXPECT_THROW(loading >> b, CArchiveException);
  EXPECT_EQ(v, 1);
}

TEST(ArchiveTest, DocumentSlotStartsEmpty) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  EXPECT_EQ(ar.m_pDocument, nullptr);
}

}  // namespace
