// Every record of the viewer-file fixtures that the viewer can write again
// (materials, key values, triggers) is written back where it lay, byte for
// byte: what the reader keeps of a record is all that the record holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/io/Archive.h"
#include "platform/io/MemFile.h"
#include "player/core/anim/KvvAnimValue.h"
#include "player/core/reader/KvvReader.h"
#include "testing/FileBytes.h"

namespace {

// The version of the animation block from which triggers and signal values
// carry their id fields, as their writers always write them.
constexpr uint8_t kIdFieldsVersion = 2;

// The record written again; a material with a sample picture after the
// file's bytes before it, so that the picture's end offset comes out as read.
std::vector<uint8_t> WrittenAgain(const std::vector<uint8_t>& file, const kvv::KvvRecordRead& record) {
  const bool placed = record.kind == kvv::KvvRecordRead::Kind::kMaterial && record.material->sample;
  const size_t before = placed ? static_cast<size_t>(record.begin) : 0;
  CMemFile memory;
  CArchive ar(&memory, CArchive::store);
  ar.Write(file.data(), before);
  switch (record.kind) {
    case kvv::KvvRecordRead::Kind::kMaterial:
      record.material->Write(ar);
      break;
    case kvv::KvvRecordRead::Kind::kValue:
      kvv::WriteValue(ar, record.animationKind, *record.key);
      break;
    case kvv::KvvRecordRead::Kind::kTrigger:
      record.trigger->Write(ar, record.set);
      break;
  }
  ar.Close();
  const std::vector<uint8_t> bytes = memory.Detach();
  return {bytes.begin() + static_cast<long>(before), bytes.end()};
}

TEST(KvvRecordRoundTripTest, EveryWritableRecordOfTheFixturesIsWrittenBackAsItWasRead) {
  const std::filesystem::path data(ORV_TEST_DATA);
  std::vector<std::filesystem::path> files;
  for (const auto& folder : {data, data / "../../../walk/tests/data"})
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".kvv") files.push_back(entry.path());
  std::map<kvv::KvvRecordRead::Kind, int> checked;
  for (const std::filesystem::path& path : files) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    kvv::KvvLoadHooks hooks;
    hooks.recordRead = [&](const kvv::KvvRecordRead& record) {
      const bool idFields = record.setVersion >= kIdFieldsVersion;
      if (record.kind == kvv::KvvRecordRead::Kind::kTrigger && !idFields) return;
      if (record.kind == kvv::KvvRecordRead::Kind::kValue && record.animationKind == kvv::kAnimSignal && !idFields)
        return;
      const std::vector<uint8_t> read(bytes.begin() + static_cast<long>(record.begin),
                                      bytes.begin() + static_cast<long>(record.end));
      EXPECT_EQ(WrittenAgain(bytes, record), read) << path.filename() << " at " << record.begin;
      ++checked[record.kind];
    };
    kvv::CKvvScene scene;
    kvv::ReadKvvScene(bytes, scene, hooks);
  }
  EXPECT_GT(checked[kvv::KvvRecordRead::Kind::kMaterial], 2);
  EXPECT_GT(checked[kvv::KvvRecordRead::Kind::kValue], 2);
  EXPECT_GT(checked[kvv::KvvRecordRead::Kind::kTrigger], 2);
}

}  // namespace
