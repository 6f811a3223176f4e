#pragma once
// Measures of a sound as heard: peak, RMS, loudness (EBU R128 / ITU-R BS.1770: K-weighted, 400 ms
// blocks with 75% overlap, gated at -70 LUFS and 10 LU under the ungated level; a clip shorter than
// one block is one block of its own length), the same loudness through a 300 Hz high-pass (a rough
// phone speaker), DC and the steps at the ends. Mono float samples at any rate.

#include <vector>

namespace engine {

struct LoudnessFigures {
  double peakDb = -120;      // dBFS of the largest sample
  double rmsDb = -120;       // dBFS
  double lufs = -120;        // integrated loudness
  double phoneLufs = -120;   // integrated loudness after a 300 Hz high-pass
  double dc = 0;             // mean sample
  double firstSample = 0;    // a sound that does not start or end near 0 clicks
  double lastSample = 0;
  long over = 0;             // samples beyond full scale
};

class Loudness {
 public:
  static constexpr double kPhoneHighPassHz = 300.0;
  static double lufs(const std::vector<float>& samples, int rate = 44100);
  // Second-order Butterworth high-pass.
  static std::vector<float> highPass(const std::vector<float>& samples, double hz, int rate = 44100);
  static LoudnessFigures measure(const std::vector<float>& samples, int rate = 44100);
  static double toDb(double amplitude);
};

}  // namespace engine
