/*
 * Names the three ways a rewarded-ad request can end and turns them into log text.
 */
#pragma once
// Outcome of a rewarded-ad request.
enum class AdsResult { Finished = 0, Skipped = 1, Failed = 2 };

inline const char* ToString(AdsResult r) {
  switch (r) {
    case AdsResult::Finished: return "Finished";
    case AdsResult::Skipped: return "Skipped";
    case AdsResult::Failed: return "Failed";
  }
  return "?";
}
