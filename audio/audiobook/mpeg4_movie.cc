/*
 * Fills a Movie from an MPEG-4 file in two passes over its atoms. ReadMovie walks the top level,
 * and at the first "moov" it runs BuildTrackTable. That pass lists each "trak" of the first "moov"
 * after a leading "ftyp", picks the anchor track, and reads the anchor's sample tables and decoder
 * configuration. It then resolves the chapter text, link and image tracks through the anchor's
 * "tref". ReadMoov then reads each "moov" for the duration and the offsets of the movie and track
 * "ilst" lists. Failures in the first pass are dropped, leaving fields unset; only the second pass
 * returns errors.
 */
#include "audio/audiobook/mpeg4_movie.h"

#include <algorithm>
#include <limits>

#include "audio/audiobook/mpeg4_atoms.h"
#include "audio/audiobook/mpeg4_tables.h"

namespace tessar::audiobook::mpeg4 {

namespace {

bool IsExactly(uint32_t type, const char (&name)[5]) { return type == FourCC(name); }

bool IsAudioEntry(uint32_t type) {
  return IsExactly(type, "mp4a") || IsExactly(type, "qzvd") || IsExactly(type, "drms");
}

bool IsRecognisedEntry(uint32_t type) {
  return IsExactly(type, "qzvd") || IsExactly(type, "mp4a") || IsExactly(type, "jpeg") ||
         IsExactly(type, "text") || IsExactly(type, "tx3g");
}

// Reads a u32 that must lie inside `atom`; leaves the value alone otherwise.
int ReadU32In(Source& source, const AtomHeader& atom, uint64_t offset, uint32_t* value) {
  if (!FitsIn(offset, 4, atom.end())) return QZX_ERR_MALFORMED;
  return ReadU32At(source, offset, value);
}

int ReadU16In(Source& source, const AtomHeader& atom, uint64_t offset, uint16_t* value) {
  if (!FitsIn(offset, 2, atom.end())) return QZX_ERR_MALFORMED;
  return ReadU16At(source, offset, value);
}

// --- The track table (first pass) ---

void ReadTrackHeaderFields(Source& source, const AtomHeader& trak, TrackEntry* entry) {
  AtomHeader tkhd;
  if (FindChild(source, trak, "tkhd", &tkhd) != QZX_OK) return;
  if (ReadU32In(source, tkhd, tkhd.body(), &entry->headerFlags) != QZX_OK) return;
  // Version 1 widens the creation and modification times, and then the duration, to 64 bits.
  const bool wide = (entry->headerFlags >> 24) == 1;
  // In version 0, 4 bytes of version and flags plus two 4-byte times put the track id at 12. In
  // version 1 the 8-byte times put it at 20.
  if (ReadU32In(source, tkhd, tkhd.body() + (wide ? 20 : 12), &entry->trackId) != QZX_OK) return;
  uint16_t group = 0;
  // After the id come 4 reserved bytes, the duration (4 or 8 bytes), 8 reserved bytes and the
  // 2-byte layer, so the group sits at 34 or 46. It is stored only when the read succeeds.
  if (ReadU16In(source, tkhd, tkhd.body() + (wide ? 46 : 34), &group) == QZX_OK) entry->alternateGroup = group;
}

// The time scale of an "mdhd" (either version).
int ReadMdhdTimescale(Source& source, const AtomHeader& mdhd, uint32_t* timescale) {
  uint8_t version = 0;
  // A size under 12 leaves no room in the body for the version byte and flags.
  int rc = mdhd.size < 12 ? QZX_ERR_MALFORMED : ReadU8At(source, mdhd.body(), &version);
  if (rc != QZX_OK) return rc;
  // The time scale follows version and flags and the creation and modification times: 4 + 8 = 12
  // for version 0, 4 + 16 = 20 for version 1.
  return ReadU32In(source, mdhd, mdhd.body() + 4 + (version == 1 ? 16 : 8), timescale);
}

void ReadTrackTimescale(Source& source, const AtomHeader& trak, TrackEntry* entry) {
  AtomHeader mdia, mdhd;
  if (FindChild(source, trak, "mdia", &mdia) != QZX_OK) return;
  if (FindChild(source, mdia, "mdhd", &mdhd) != QZX_OK) return;
  // A failed read leaves entry->timescale unchanged.
  ReadMdhdTimescale(source, mdhd, &entry->timescale);
}

// The track's "stbl" and the type of its first recognised sample entry (0 where not found).
int FindTrackType(Source& source, const AtomHeader& trak, uint32_t* sample_entry_type,
                  uint32_t* stbl_offset) {
  *sample_entry_type = 0;
  *stbl_offset = 0;
  AtomHeader stbl;
  AtomHeader mdia, minf;
  int rc = FindChild(source, trak, "mdia", &mdia);
  if (rc == QZX_OK) rc = FindChild(source, mdia, "minf", &minf);
  if (rc == QZX_OK) rc = FindChild(source, minf, "stbl", &stbl);
  if (rc != QZX_OK) return rc;
  *stbl_offset = static_cast<uint32_t>(stbl.offset);
  AtomHeader stsd;
  if ((rc = FindChild(source, stbl, "stsd", &stsd)) != QZX_OK) return rc;
  // Skipping 8 body bytes passes the version, flags and entry count, so the walk's atoms are the
  // sample entries themselves.
  AtomWalk entries(source, stsd, 8);
  AtomHeader entry;
  while ((rc = entries.Next(&entry)) == 1) {
    if (IsRecognisedEntry(entry.type)) {
      *sample_entry_type = entry.type;
      return QZX_OK;
    }
  }
  return rc == 0 ? QZX_ERR_NOT_FOUND : rc;
}

void ReadEsds(Source& source, const AtomHeader& esds, Movie* movie) {
  // The layout is taken as fixed: four-byte descriptor lengths and no optional ES fields.
  const uint64_t config = esds.body() + 4 + 8;
  constexpr uint32_t kConfigLength = 18 + 7;  // decoder config fields, then the first two ASC bytes
  if (!FitsIn(config, kConfigLength, esds.end())) return;
  uint8_t bytes[kConfigLength];
  if (source.ReadAt(config, bytes, kConfigLength) != QZX_OK) return;
  // In the decoder config descriptor, tag 1, length 4, object type 1, stream type 1 and buffer
  // size 3 bytes put the maximum bitrate at 10 and the average at 14. The specific-info tag and
  // length then put the two ASC bytes at 23 and 24.
  movie->maxBitrate = LoadBe32(bytes + 10);
  movie->avgBitrate = LoadBe32(bytes + 14);
  movie->audioSpecificConfig = static_cast<uint16_t>((bytes[23] << 8) | bytes[24]);
  // Bits 3 to 6 of the ASC are the channel configuration; 0x1210 gives 2.
  movie->channelCount = (movie->audioSpecificConfig >> 3) & 0xF;
  movie->decoderConfigOffset = static_cast<uint32_t>(config);
  movie->decoderConfigLength = kConfigLength;
  BuildAdtsTemplate(movie->audioSpecificConfig, movie->adtsHeader);
}

constexpr uint64_t kAudioEntryFields = 28;

// The anchor track's sample tables; QZX_ERR_SEEK when one of them is missing.
int ReadAnchorTrack(Source& source, const TrackEntry& anchor, Movie* movie) {
  AtomHeader stbl, atom;
  int rc = ReadAtomAt(source, anchor.stblOffset, &stbl);
  if (rc != QZX_OK) return rc;
  // A missing table ends the read with QZX_ERR_SEEK, and fields set by earlier steps keep their
  // values.
  if (FindChild(source, stbl, "stsd", &atom) != QZX_OK) return QZX_ERR_SEEK;
  AtomWalk entries(source, atom, 8);
  AtomHeader entry;
  while (entries.Next(&entry) == 1) {
    if (!IsAudioEntry(entry.type)) continue;
    // 28 bytes of audio sample entry fields come before the entry's child atoms. Each "esds" under
    // each audio entry is read, so the last one met sets the fields.
    AtomWalk children(source, entry, kAudioEntryFields);
    AtomHeader child;
    while (children.Next(&child) == 1) {
      if (CompareAtomType(child.type, "esds")) ReadEsds(source, child, movie);
    }
  }
  if (FindChild(source, stbl, "stts", &atom) != QZX_OK) return QZX_ERR_SEEK;
  // Offset 12 passes version and flags, the entry count and the first entry's sample count, so
  // samplesPerFrame is the first entry's sample delta.
  if ((rc = ReadU32In(source, atom, atom.body() + 12, &movie->samplesPerFrame)) != QZX_OK) return rc;

  TableAtom table;
  if (FindChild(source, stbl, "stsc", &atom) != QZX_OK) return QZX_ERR_SEEK;
  if ((rc = ReadTableAtom(source, atom, 12, &table)) != QZX_OK) return rc;
  movie->sampleToChunkCount = table.count;
  movie->sampleToChunkTableOffset = static_cast<uint32_t>(table.offset);

  if (FindChild(source, stbl, "stsz", &atom) != QZX_OK) return QZX_ERR_SEEK;
  SampleSizes sizes;
  if ((rc = ReadSampleSizes(source, atom, &sizes)) != QZX_OK) return rc;
  movie->constantSampleSize = sizes.constant;
  movie->frameCount = sizes.count;
  movie->sampleSizeTableOffset = static_cast<uint32_t>(sizes.table_offset);
  movie->sampleSizeTableCount = sizes.table_count;

  if (FindChild(source, stbl, "stco", &atom) != QZX_OK) return QZX_ERR_SEEK;
  if ((rc = ReadTableAtom(source, atom, 4, &table)) != QZX_OK) return rc;
  movie->chunkCount = table.count;
  movie->chunkOffsetTableOffset = static_cast<uint32_t>(table.offset);
  return QZX_OK;
}

// The anchor's "tref"/"chap" ids name the chapter text, link and image tracks.
void ReadChapterReferences(Source& source, Movie* movie) {
  const TrackEntry& anchor = movie->trackTable[movie->anchorTrackIndex];
  AtomHeader trak, tref, chap;
  if (ReadAtomAt(source, anchor.trakOffset, &trak) != QZX_OK) return;
  if (FindChild(source, trak, "tref", &tref) != QZX_OK) return;
  AtomWalk first(source, tref);
  // Only a "chap" that is the first child of "tref" is used.
  if (first.Next(&chap) != 1 || !CompareAtomType(chap.type, "chap")) return;
  // The walk guarantees a size of at least 8. The body holds 4-byte track ids, and a trailing
  // partial id is dropped.
  const uint64_t count = (chap.size - 8) / 4;
  for (uint64_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    if (ReadU32At(source, chap.body() + 4 * i, &id) != QZX_OK) return;
    const int64_t found = movie->trackIndex.FindId(id);
    // Ids that name no track, or name a track of another type, are passed over. A later id of the
    // same type replaces an earlier one.
    if (found < 0) continue;
    const uint32_t index = static_cast<uint32_t>(found);
    const TrackEntry& entry = movie->trackTable[index];
    if (IsExactly(entry.sampleEntryType, "text")) {
      movie->chapterTextTrackId = id, movie->chapterTextTrackIndex = index;
    } else if (IsExactly(entry.sampleEntryType, "tx3g")) {
      movie->linkTrackId = id, movie->linkTrackIndex = index;
    } else if (IsExactly(entry.sampleEntryType, "jpeg")) {
      movie->imageTrackId = id, movie->imageTrackIndex = index;
    }
  }
}

// The sample count of a referenced track's "stsz".
int ReferencedSampleCount(Source& source, const TrackEntry& track, AtomHeader* stbl,
                          uint32_t* count) {
  // An offset of 0 means FindTrackType found no "stbl" for this track.
  if (track.stblOffset == 0) return QZX_ERR_SEEK;
  int rc = ReadAtomAt(source, track.stblOffset, stbl);
  if (rc != QZX_OK) return rc;
  AtomHeader stsz;
  if (FindChild(source, *stbl, "stsz", &stsz) != QZX_OK) return QZX_ERR_SEEK;
  SampleSizes sizes;
  if ((rc = ReadSampleSizes(source, stsz, &sizes)) != QZX_OK) return rc;
  *count = sizes.count;
  return QZX_OK;
}

void ReadReferencedCounts(Source& source, Movie* movie) {
  AtomHeader stbl;
  if (movie->chapterTextTrackId != 0) {
    uint32_t count = 0;
    const TrackEntry& text = movie->trackTable[movie->chapterTextTrackIndex];
    // Failing here returns before the link and image counts are read, which leaves them at the 0
    // BuildTrackTable set.
    if (ReferencedSampleCount(source, text, &stbl, &count) != QZX_OK) return;
    // The start table is never larger than the file.
    if (uint64_t{count} * 4 > source.Size()) return;
    AtomHeader stts;
    std::vector<TimeToSample> entries;
    if (FindChild(source, stbl, "stts", &stts) != QZX_OK || ReadsttsAtom(source, stts, &entries) != QZX_OK) {
      return;
    }
    // The chapter track keeps its own time (ffmpeg gives it 1000 units a second); the starts are
    // counted in the anchor's samples, like the frames they lead to.
    const std::vector<uint32_t> starts = ChapterStarts(entries, count);
    const uint64_t from = text.timescale, to = movie->sampleRate;
    movie->chapterStarts.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
      // A start of 5000 at time scale 1000 becomes 5000 * 44100 / 1000 = 220500 at 44100. If
      // either scale is 0 the start is kept as is. The product is taken in 64 bits.
      movie->chapterStarts[k] = from == 0 || to == 0 ? starts[k] : starts[k] * to / from;
    }
    // chapterCount is set only after every start is in place, so an earlier failure leaves it at
    // 0.
    movie->chapterCount = count;
  }
  if (movie->linkTrackId != 0 &&
      ReferencedSampleCount(source, movie->trackTable[movie->linkTrackIndex], &stbl,
                            &movie->linkCount) != QZX_OK) {
    // A failed link count returns before the image count is read.
    return;
  }
  if (movie->imageTrackId != 0) {
    ReferencedSampleCount(source, movie->trackTable[movie->imageTrackIndex], &stbl,
                          &movie->imageCount);
  }
}

// Pass 1: only for files that start with "ftyp"; uses the first "moov" after it.
void BuildTrackTable(Source& source, Movie* movie) {
  AtomWalk top(source, 0, source.Size());
  top.EndAtZeroSize();
  AtomHeader atom;
  // A file that does not begin with "ftyp" gets no track table. The top-level walk ends quietly at
  // a size-0 atom.
  if (top.Next(&atom) != 1 || !CompareAtomType(atom.type, "ftyp")) return;
  AtomHeader moov;
  int rc;
  // Atoms before the first "moov" are passed over. Reaching the end, or an error, without finding
  // one gives no table.
  while ((rc = top.Next(&moov)) == 1 && !CompareAtomType(moov.type, "moov")) {
  }
  if (rc != 1) return;

  movie->trackTable.clear();
  movie->trackIndex.Clear();
  movie->anchorTrackId = movie->anchorTrackIndex = 0;
  size_t count = 0;
  AtomWalk counting(source, moov);
  while ((rc = counting.Next(&atom)) == 1) count += CompareAtomType(atom.type, "trak");
  if (rc != 0 || count == 0) return;
  movie->trackTable.resize(count);

  AtomWalk traks(source, moov);
  size_t index = 0;
  while (index < count && traks.Next(&atom) == 1) {
    if (!CompareAtomType(atom.type, "trak")) continue;
    TrackEntry& entry = movie->trackTable[index];
    entry.trakOffset = static_cast<uint32_t>(atom.offset);
    ReadTrackHeaderFields(source, atom, &entry);
    ReadTrackTimescale(source, atom, &entry);
    FindTrackType(source, atom, &entry.sampleEntryType, &entry.stblOffset);
    // A selected "qzvd" track becomes the anchor, and a later one replaces an earlier. If there is
    // none, index 0 stays the anchor with id 0.
    if ((entry.headerFlags & kSelectedTrackFlag) && IsExactly(entry.sampleEntryType, "qzvd")) {
      movie->anchorTrackId = entry.trackId;
      movie->anchorTrackIndex = static_cast<uint32_t>(index);
    }
    ++index;
  }
  // The index is built only after every entry is filled, because it reads their ids, flags and
  // types.
  movie->trackIndex.Build(movie->trackTable);

  // Everything timed is timed in the anchor's samples, whichever track comes last.
  const TrackEntry& anchor = movie->trackTable[movie->anchorTrackIndex];
  // Set before ReadReferencedCounts, which converts the chapter starts to this rate.
  movie->sampleRate = anchor.timescale;
  // 1024-sample AAC frames in 30 seconds.
  movie->saveSkipReload = static_cast<uint32_t>(uint64_t{anchor.timescale} * 30 / 1024);
  // The result is dropped; any tables read before a failure stay set.
  if (anchor.stblOffset != 0) ReadAnchorTrack(source, anchor, movie);
  // These fields are cleared just before ReadChapterReferences and ReadReferencedCounts refill
  // them, so values already in movie do not survive a file without chapters.
  movie->imageCount = movie->chapterCount = movie->linkCount = 0;
  movie->chapterStarts.clear();
  movie->chapterTextTrackId = movie->linkTrackId = movie->imageTrackId = 0;
  ReadChapterReferences(source, movie);
  ReadReferencedCounts(source, movie);
}

// --- The movie's atoms (second pass) ---

int ReadMvhd(Source& source, const AtomHeader& mvhd, Movie* movie) {
  uint8_t version = 0;
  int rc = mvhd.size < 12 ? QZX_ERR_MALFORMED : ReadU8At(source, mvhd.body(), &version);
  if (rc != QZX_OK) return rc;
  const uint64_t fields = mvhd.body() + 4;
  uint32_t timescale = 0;
  uint64_t duration = 0;
  if (version == 1) {
    if ((rc = ReadU32In(source, mvhd, fields + 16, &timescale)) != QZX_OK) return rc;
    if (!FitsIn(fields + 20, 8, mvhd.end())) return QZX_ERR_MALFORMED;
    if ((rc = ReadU64At(source, fields + 20, &duration)) != QZX_OK) return rc;
    // Only the low 32 bits of a version 1 duration are kept.
    duration &= 0xFFFFFFFFu;
  } else {
    uint32_t duration32 = 0;
    if ((rc = ReadU32In(source, mvhd, fields + 8, &timescale)) != QZX_OK) return rc;
    if ((rc = ReadU32In(source, mvhd, fields + 12, &duration32)) != QZX_OK) return rc;
    duration = duration32;
  }
  // Whole tenths of a second; a time scale of 0 gives no duration rather than a division by 0.
  const uint64_t ms = timescale == 0 ? 0 : duration * 10 / timescale * 100;
  // For 1234 units at 1000 a second, 12340 / 1000 = 12, and times 100 gives 1200 ms. Results above
  // the 32-bit range are clamped.
  movie->durationMs = static_cast<uint32_t>(std::min<uint64_t>(ms, std::numeric_limits<uint32_t>::max()));
  return QZX_OK;
}

int ReadudtaAtom(Source& source, const AtomHeader& udta, uint32_t* ilst_offset) {
  AtomWalk children(source, udta);
  AtomHeader child;
  int rc;
  while ((rc = children.Next(&child)) == 1) {
    if (!CompareAtomType(child.type, "meta")) continue;
    AtomHeader ilst;
    // The 4 skipped bytes are the version and flags of "meta". The "ilst" of the last "meta" that
    // has one wins, and a "meta" without one is not an error.
    rc = FindChild(source, child, "ilst", &ilst, 4);
    if (rc == QZX_OK) *ilst_offset = static_cast<uint32_t>(ilst.offset);
    else if (rc != QZX_ERR_NOT_FOUND) return rc;
  }
  return rc;
}

int ReadtrakAtom(Source& source, const AtomHeader& trak, Movie* movie) {
  AtomWalk children(source, trak);
  AtomHeader child;
  int rc;
  while ((rc = children.Next(&child)) == 1) {
    if (CompareAtomType(child.type, "udta")) {
      // Each trak's "udta" writes the same trackIlstOffset, so the last track with an "ilst"
      // decides it.
      if ((rc = ReadudtaAtom(source, child, &movie->trackIlstOffset)) != 0) return rc;
    }
  }
  return rc;
}

int ReadMoov(Source& source, const AtomHeader& moov, Movie* movie) {
  AtomWalk children(source, moov);
  AtomHeader child;
  int rc;
  while ((rc = children.Next(&child)) == 1) {
    if (CompareAtomType(child.type, "mvhd")) {
      rc = ReadMvhd(source, child, movie);
    } else if (CompareAtomType(child.type, "trak")) {
      rc = ReadtrakAtom(source, child, movie);
    } else if (CompareAtomType(child.type, "udta")) {
      rc = ReadudtaAtom(source, child, &movie->movieIlstOffset);
    } else {
      // Other children are passed over, and any error from a handled child ends the read.
      rc = QZX_OK;
    }
    if (rc != QZX_OK) return rc;
  }
  return rc;
}

}  // namespace

void TrackIndex::Build(const std::vector<TrackEntry>& tracks) {
  Clear();
  by_id_.reserve(tracks.size());
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TrackEntry& track = tracks[i];
    by_id_.emplace_back(track.trackId, static_cast<uint32_t>(i));
    const bool selected = (track.headerFlags & kSelectedTrackFlag) != 0;
    // Only the first selected track of each sample entry type is recorded.
    if (selected && FindSelected(track.sampleEntryType) < 0) {
      selected_.emplace_back(track.sampleEntryType, static_cast<uint32_t>(i));
    }
  }
  // Sorting the pairs puts equal ids in table order, so the first of them is the first track.
  std::sort(by_id_.begin(), by_id_.end());
}

void TrackIndex::Clear() {
  by_id_.clear();
  selected_.clear();
}

int64_t TrackIndex::FindId(uint32_t track_id) const {
  // Searching for (id, 0) lands on the first pair with that id, which has the lowest table index.
  // The result is -1 when no track has the id.
  const auto at = std::lower_bound(by_id_.begin(), by_id_.end(), std::pair<uint32_t, uint32_t>{track_id, 0});
  return at != by_id_.end() && at->first == track_id ? int64_t{at->second} : -1;
}

int64_t TrackIndex::FindSelected(uint32_t sample_entry_type) const {
  // Only the recognised entry types and 0 occur, so this list stays short.
  for (const auto& [type, index] : selected_) {
    if (type == sample_entry_type) return index;
  }
  return -1;
}

void BuildAdtsTemplate(uint16_t asc, uint8_t out[7]) {
  // The ASC's top 5 bits are the object type, and the ADTS profile is that type minus 1, kept to 2
  // bits. The next 4 bits are the frequency index and the next 4 the channel configuration.
  const uint8_t profile = static_cast<uint8_t>(((asc >> 11) - 1) & 0x3);
  const uint8_t frequency = (asc >> 7) & 0xF;
  const uint8_t channels = (asc >> 3) & 0xF;
  // Bytes 0 and 1 hold the ADTS sync word with the MPEG-2 id, layer 0 and no CRC. The frame length
  // bits are left zero. Bytes 5 and 6 set buffer fullness to 0x7FF and one raw data block.
  out[0] = 0xFF;
  out[1] = 0xF9;
  // For ASC 0x1210 (type 2, index 4, 2 channels), the profile is 1, byte 2 is 0x50 and byte 3 is
  // 0xB0.
  out[2] = static_cast<uint8_t>((profile << 6) | (frequency << 2) | ((channels >> 2) & 1));
  out[3] = static_cast<uint8_t>(((channels & 3) << 6) | 0x30);
  out[4] = 0x00;
  out[5] = 0x1F;
  out[6] = 0xFC;
}

int ReadMovie(Source& source, Movie* movie) {
  // An empty source returns success and leaves movie untouched.
  if (source.Size() == 0) return QZX_OK;
  AtomWalk top(source, 0, source.Size());
  top.EndAtZeroSize();
  AtomHeader atom;
  int rc;
  bool table_built = false;
  while ((rc = top.Next(&atom)) == 1) {
    if (!CompareAtomType(atom.type, "moov")) continue;
    // The table always describes the first movie, so building it again for every further movie
    // would only give the same table at the cost of another walk.
    if (!table_built) BuildTrackTable(source, movie);
    table_built = true;
    // ReadMoov reads each top-level "moov", so a later one overwrites the duration and "ilst"
    // offsets an earlier one set.
    if ((rc = ReadMoov(source, atom, movie)) != QZX_OK) return rc;
  }
  // This is 0 at the normal end of the top level, otherwise the walk's error.
  return rc;
}

}  // namespace tessar::audiobook::mpeg4
