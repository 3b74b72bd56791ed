/*
 * Encodes 16-bit samples to an Ogg Vorbis stream in memory and makes sine tones to feed it.
 * Samples go through the analysis state as blocks, blocks become packets through the bitrate
 * manager, and the Ogg stream gathers packets into pages that are appended to the result. The
 * three header packets must go in before any audio.
 */
#include "support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace support {

namespace {

void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

std::string EncodeOggVorbis(int channels, int rate, const std::vector<std::int16_t>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing here ends the header pages, because Vorbis requires audio to begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Samples that do not fill a whole frame are dropped: five samples in two channels make two
  // frames.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kChunk = 1024;
  // For 2500 frames the counts are 1024, 1024, 452 and then 0. The last pass has no samples but
  // still runs the block loop, to drain what the encoder holds back.
  for (std::size_t done = 0;; done += kChunk) {
    std::size_t count = done < frames ? std::min(kChunk, frames - done) : 0;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
      }
    }
    // A count of zero tells libvorbis that the input has ended, so that the last packet gets its
    // end-of-stream mark.
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  ogg_stream_clear(&stream);
  // The block and the analysis state go before the info they were set up from.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<std::int16_t> MakeTone(int channels, std::int64_t frames, int rate, double hz, int amplitude) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
  for (std::int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Each channel adds a quarter of the base pitch: at 440 Hz the second channel sounds at 550
      // Hz.
      double phase = 2.0 * M_PI * hz * (1.0 + 0.25 * c) * i / rate;
      samples[static_cast<std::size_t>(i) * channels + c] = static_cast<std::int16_t>(amplitude * std::sin(phase));
    }
  }
  return samples;
}

}  // namespace support
