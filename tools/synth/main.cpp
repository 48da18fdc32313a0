// sq-synth: renders a text score to a WAV file, or reports measurements of WAV files.
//   sq-synth <score> <out.wav>
//   sq-synth --stats <file.wav>...
//   sq-synth --voices <score>      level of each voice in the mix, for balancing by numbers

#include <cstdio>
#include <exception>
#include <string>

#include "tools/synth/Analysis.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Wav.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: sq-synth <score> <out.wav>\n       sq-synth --stats <file.wav>...\n"
               "       sq-synth --voices <score>\n");
  return 2;
}

int Stats(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    try {
      std::printf("%s: %s\n", argv[i], synth::Describe(synth::Analyse(synth::ReadWav(argv[i]))).c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sq-synth: %s: %s\n", argv[i], e.what());
      status = 1;
    }
  }
  return status;
}

int Voices(const char* path) {
  try {
    const synth::Score score = synth::LoadScore(path);
    // Each voice alone at the scale it has in the full, normalised mix.
    synth::Score unnormalised = score;
    unnormalised.normalize = false;
    unnormalised.gainDb = 0;
    const double mixRaw = synth::Analyse(synth::Render(unnormalised)).peakDb;
    const double mixPeak = score.normalize ? score.peakDb : mixRaw + score.gainDb;
    for (const synth::Track& track : score.tracks) {
      synth::Score solo = unnormalised;
      solo.tracks = {track};
      solo.gainDb = mixPeak - mixRaw;
      const synth::Stats stats = synth::Analyse(synth::Render(solo));
      std::printf("%-12s rms %6.1f dBFS  peak %6.1f dBFS  bands %.2f %.2f %.2f %.2f %.3f\n", track.name.c_str(),
                  stats.rmsDb, stats.peakDb, stats.bands[0], stats.bands[1], stats.bands[2], stats.bands[3],
                  stats.bands[4]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sq-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--stats") return Stats(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--voices") return Voices(argv[2]);
  if (argc != 3) return Usage();
  try {
    synth::StereoBuffer audio = synth::RenderFile(argv[1]);
    std::size_t clipped = 0;
    synth::ToPcm16(audio, &clipped);
    if (clipped > 0) {
      // A clipped asset is broken, not finished: fail the build instead of writing it.
      std::fprintf(stderr, "sq-synth: %s: %zu samples clip; lower its gain or set a peak\n", argv[1], clipped);
      return 1;
    }
    synth::WriteWav(argv[2], audio);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sq-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
