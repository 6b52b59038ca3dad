/*
 * Turns the words of a platform, adsim, consent or remoteconfig line into changes to the simulated
 * services. Each parser checks the whole line first and returns an Action, a closure holding the
 * values it read, or nothing with error filled in. Checking a line parses it and drops the Action,
 * while applying it parses and then runs the Action, so both accept the same syntax and a
 * malformed line changes nothing. Most Actions write to the shared SimSettings; the platform ones
 * call PlatformServices, and consent accept and dismiss act on the live consent form.
 */
#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/services/ConsentService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceHub.h"
#include "engine/services/SimSettings.h"

namespace ScriptedPlay {
namespace {

using Action = std::function<bool(std::string& error)>;

// The whole word must be a finite number within lo and hi, both included. Trailing text as in 5s,
// an empty word, nan, inf and values that strtod flags as out of range all give nothing.
std::optional<double> number(const std::string& word, double lo, double hi) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // make a good number look bad.
  errno = 0;
  double v = std::strtod(word.c_str(), &end);
  if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<int> integer(const std::string& word, int lo, int hi) {
  auto v = number(word, lo, hi);
  // Whole values pass however they are written, so 3.0 gives 3 while 2.5 gives nothing. The range
  // was checked before the cast, so the value fits an int.
  if (!v || *v != std::floor(*v)) return std::nullopt;
  return int(*v);
}

// Returns false so that an Action can return it directly; the parsers use it before a comma and
// give back nullopt.
bool fail(std::string& error, std::string text) {
  error = std::move(text);
  return false;
}

// --- platform

// 2026-12-25T09:30:00Z, also in the round-trip form the store writes, with up to nine digits of
// fractions of a second (2024-05-01T10:00:00.3000000Z).
std::optional<double> parseUtc(const std::string& text) {
  // The date and time up to whole seconds take 19 characters, so a fraction can only start with a
  // dot at index 19.
  size_t dot = text.size() > 19 && text[19] == '.' ? 19 : std::string::npos;
  if (dot == std::string::npos) return eng::PlatformServices::parseIso(text);
  size_t end = dot + 1;
  double fraction = 0, scale = 0.1;
  // Each digit counts a tenth of the one before, so .25 adds 0.2 and then 0.05. After nine digits
  // the loop stops, and a tenth one fails the test for Z below.
  for (; end < text.size() && end - dot <= 9 && text[end] >= '0' && text[end] <= '9'; ++end, scale /= 10)
    fraction += (text[end] - '0') * scale;
  if (end == dot + 1 || (end < text.size() && text.substr(end) != "Z")) return std::nullopt;
  // The fraction is cut out before the rest is parsed: 2024-05-01T10:00:00.3000000Z is read as
  // 2024-05-01T10:00:00Z and 0.3 is added to the result.
  auto whole = eng::PlatformServices::parseIso(text.substr(0, dot) + text.substr(end));
  if (!whole) return std::nullopt;
  return *whole + fraction;
}

std::optional<Action> parsePlatform(const std::vector<std::string>& w, std::string& error) {
  if (w.size() == 3 && w[1] == "online") {
    if (w[2] != "true" && w[2] != "false") return fail(error, "platform online: expected true or false, got '" + w[2] + "'"), std::nullopt;
    bool on = w[2] == "true";
    return Action([on](std::string&) {
      eng::PlatformServices::setOnline(on);
      return true;
    });
  }
  if (w.size() == 3 && w[1] == "utc") {
    const std::string& v = w[2];
    // A leading sign makes the value a shift of the clock in hours; without one it is a point in
    // time to set.
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
      // A century either way is far beyond any reward calendar.
      auto hours = number(v.substr(1), 0, 24.0 * 366 * 100);
      if (!hours) return fail(error, "platform utc: '" + v + "' is not a number of hours (at most a century)"), std::nullopt;
      // For -2 this gives -7200 seconds.
      double seconds = (v[0] == '-' ? -*hours : *hours) * 3600.0;
      return Action([seconds](std::string&) {
        eng::PlatformServices::advanceUtc(seconds);
        return true;
      });
    }
    auto t = parseUtc(v);
    if (!t)
      return fail(error, "platform utc: '" + v + "' is not a time like 2026-12-25T09:30:00Z or 2026-12-25T09:30:00.5000000Z"),
             std::nullopt;
    double at = *t;
    return Action([at](std::string&) {
      eng::PlatformServices::setUtc(at);
      return true;
    });
  }
  return fail(error, "platform: expected 'online true|false' or 'utc ISO-TIME|+HOURS'"), std::nullopt;
}

// --- adsim

std::optional<eng::AdFormat> formatNamed(const std::string& s) {
  if (s == "banner") return eng::AdFormat::Banner;
  if (s == "interstitial") return eng::AdFormat::Interstitial;
  if (s == "rewarded") return eng::AdFormat::Rewarded;
  if (s == "rewardedInterstitial") return eng::AdFormat::RewardedInterstitial;
  if (s == "appOpen") return eng::AdFormat::AppOpen;
  return std::nullopt;
}

// Lists the formats the fallback network can serve; parseAdsim uses it both to refuse a line and
// to skip pairs.
bool fallbackHas(eng::AdFormat f) { return f == eng::AdFormat::Interstitial || f == eng::AdFormat::Rewarded; }

std::optional<Action> parseAdsim(const std::vector<std::string>& w, std::string& error) {
  // Must come before the general form, which would take the word fallback for a format name.
  if (w.size() == 4 && w[1] == "fallback" && w[2] == "init") {
    if (w[3] != "ok" && w[3] != "fail") return fail(error, "adsim fallback init: expected ok or fail"), std::nullopt;
    bool fails = w[3] == "fail";
    return Action([fails](std::string&) {
      eng::SimSettings::get().fallbackInitFails = fails;
      return true;
    });
  }
  if (w.size() < 4) return fail(error, "adsim: expected FORMAT|all NETWORK|all fill|nofill|error|loaded [options]"), std::nullopt;

  std::vector<eng::AdFormat> formats;
  if (w[1] == "all") {
    for (int i = 0; i < eng::kAdFormatCount; ++i) formats.push_back(eng::AdFormat(i));
  } else if (auto f = formatNamed(w[1])) {
    formats.push_back(*f);
  } else {
    return fail(error, "adsim: unknown format '" + w[1] + "' (banner, interstitial, rewarded, rewardedInterstitial, appOpen, all)"), std::nullopt;
  }
  std::vector<eng::AdNetwork> networks;
  // Two separate tests rather than an else, so that all adds both networks.
  if (w[2] == "all" || w[2] == "primary") networks.push_back(eng::AdNetwork::Primary);
  if (w[2] == "all" || w[2] == "fallback") networks.push_back(eng::AdNetwork::Fallback);
  if (networks.empty()) return fail(error, "adsim: unknown network '" + w[2] + "' (primary, fallback, all)"), std::nullopt;
  // Only a format asked for by name is refused here, and then formats holds just that one. With
  // all as the format or the network, the pairs the fallback lacks are left out when the Action
  // runs.
  if (w[2] == "fallback" && w[1] != "all" && !fallbackHas(formats[0]))
    return fail(error, "adsim: the fallback network has no " + w[1] + " placement"), std::nullopt;

  eng::AdLoadResult load;
  if (w[3] == "fill") load = eng::AdLoadResult::Fill;
  else if (w[3] == "nofill") load = eng::AdLoadResult::NoFill;
  else if (w[3] == "error") load = eng::AdLoadResult::Error;
  else if (w[3] == "loaded") load = eng::AdLoadResult::Loaded;
  else return fail(error, "adsim: unknown state '" + w[3] + "' (fill, nofill, error, loaded)"), std::nullopt;

  // Options change a copy of the defaults; each option names what it sets.
  std::vector<std::function<void(eng::AdBehaviour&)>> edits;
  // The load state goes in first and the options follow in the order written, so when two options
  // set the same field the later one wins.
  edits.push_back([load](eng::AdBehaviour& b) { b.load = load; });
  for (size_t i = 4; i < w.size();) {
    // True when at least n words follow the option. An option cut short by the end of the line
    // fails this test and ends in the unknown or incomplete error.
    auto more = [&](size_t n) { return i + n < w.size(); };
    if (w[i] == "delay" && more(1)) {
      // The word frames must be looked for before the seconds form is tried, because both start
      // with delay and a number.
      if (more(2) && w[i + 2] == "frames") {
        auto n = integer(w[i + 1], 0, 100000);
        if (!n) return fail(error, "adsim delay: '" + w[i + 1] + "' frames is not a whole number from 0 to 100000"), std::nullopt;
        int frames = *n;
        edits.push_back([frames](eng::AdBehaviour& b) { b.delayFrames = frames; });
        i += 3;
      } else {
        auto s = number(w[i + 1], 0, 3600);
        if (!s) return fail(error, "adsim delay: '" + w[i + 1] + "' is not a number of seconds from 0 to 3600"), std::nullopt;
        float secs = float(*s);
        edits.push_back([secs](eng::AdBehaviour& b) {
          // Choosing seconds also resets the frame count, so one set by an earlier line does not
          // stay beside the new delay.
          b.delayFrames = -1;
          b.delaySeconds = secs;
        });
        i += 2;
      }
    } else if (w[i] == "outcome" && more(1)) {
      eng::AdOutcome outcome;
      if (w[i + 1] == "earned") outcome = eng::AdOutcome::Earned;
      else if (w[i + 1] == "closed-early") outcome = eng::AdOutcome::ClosedEarly;
      else if (w[i + 1] == "other") outcome = eng::AdOutcome::Other;
      else return fail(error, "adsim outcome: expected earned, closed-early or other, got '" + w[i + 1] + "'"), std::nullopt;
      edits.push_back([outcome](eng::AdBehaviour& b) { b.outcome = outcome; });
      i += 2;
      // Read only straight after an outcome. If its number is missing, i still points at after,
      // and the next round reports it as an incomplete option.
      if (i + 1 < w.size() && w[i] == "after") {
        auto s = number(w[i + 1], 0, 3600);
        if (!s) return fail(error, "adsim outcome after: '" + w[i + 1] + "' is not a number of seconds from 0 to 3600"), std::nullopt;
        float secs = float(*s);
        edits.push_back([secs](eng::AdBehaviour& b) {
          b.earlyCloseSeconds = secs;
          // The ad closes no sooner than kRewardSeconds even when the early close time is shorter.
          // A close option later on the line can still replace this value.
          b.closeAfterSeconds = std::max(secs, eng::SimSettings::kRewardSeconds);
          b.closeAtGameTime = -1;
        });
        i += 2;
      }
    } else if (w[i] == "show" && more(1) && w[i + 1] == "fails") {
      edits.push_back([](eng::AdBehaviour& b) { b.showFails = true; });
      i += 2;
    } else if (w[i] == "close" && more(1) && w[i + 1] == "never") {
      edits.push_back([](eng::AdBehaviour& b) {
        b.closeAfterSeconds = -1;
        b.closeAtGameTime = -1;
      });
      i += 2;
    } else if (w[i] == "close" && more(2) && (w[i + 1] == "after" || w[i + 1] == "at")) {
      bool at = w[i + 1] == "at";
      // A time on the game clock may be as large as 1e6, while a wait after showing is held to an
      // hour.
      auto s = number(w[i + 2], 0, at ? 1e6 : 3600);
      if (!s) return fail(error, "adsim close " + w[i + 1] + ": '" + w[i + 2] + "' is not a number of seconds in range"), std::nullopt;
      float secs = float(*s);
      edits.push_back([secs, at](eng::AdBehaviour& b) {
        // The two ways of closing share this field: at sets it, and after puts it back to -1 so
        // that an older game time does not remain.
        b.closeAtGameTime = at ? secs : -1.0f;
        if (!at) b.closeAfterSeconds = secs;
      });
      i += 3;
    } else if (w[i] == "reload-during-show") {
      edits.push_back([](eng::AdBehaviour& b) { b.reloadDuringShow = true; });
      i += 1;
    } else {
      return fail(error, "adsim: unknown or incomplete option '" + w[i] + "'"), std::nullopt;
    }
  }
  // The lists are captured by value because the Action runs after this function has returned.
  return Action([formats, networks, edits](std::string&) {
    auto& s = eng::SimSettings::get();
    for (auto n : networks)
      for (auto f : formats) {
        // With adsim all all fill, the fallback gets only interstitial and rewarded, while the
        // primary network gets every format.
        if (n == eng::AdNetwork::Fallback && !fallbackHas(f)) continue;
        // The edits write straight into the stored behaviour and touch only the fields they name.
        for (auto& e : edits) e(s.behaviour(n, f));
      }
    return true;
  });
}

// --- consent

eng::ConsentService* consentService() {
  // The hub is asked only when an App exists; the caller treats null like a form that is not
  // showing.
  if (!eng::App::exists()) return nullptr;
  return &eng::ServiceHub::current().consent();
}

std::optional<Action> parseConsent(const std::vector<std::string>& w, std::string& error) {
  // These two work only as the sole word after consent and cannot be combined with the settings
  // below.
  if (w.size() == 2 && (w[1] == "dismiss" || w[1] == "accept")) {
    bool accept = w[1] == "accept";
    return Action([accept](std::string& err) {
      eng::ConsentService* c = consentService();
      // Whether a form is showing is known only when the command runs, so checking a script
      // accepts this line and applying it can still fail.
      if (!c || !c->formVisible()) return fail(err, "consent " + std::string(accept ? "accept" : "dismiss") + ": no consent form is on screen");
      accept ? c->accept() : c->dismiss();
      return true;
    });
  }
  std::vector<std::function<void(eng::SimSettings&)>> edits;
  // Options come in pairs of name and value, hence the step of two. For consent form available
  // status required, i is 1 and then 3.
  for (size_t i = 1; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) return fail(error, "consent: '" + w[i] + "' needs a value"), std::nullopt;
    const std::string& v = w[i + 1];
    if (w[i] == "form") {
      if (v != "available" && v != "unavailable") return fail(error, "consent form: expected available or unavailable"), std::nullopt;
      bool on = v == "available";
      edits.push_back([on](eng::SimSettings& s) { s.consentFormAvailable = on; });
    } else if (w[i] == "status") {
      eng::ConsentStatus st;
      if (v == "unknown") st = eng::ConsentStatus::Unknown;
      else if (v == "required") st = eng::ConsentStatus::Required;
      else if (v == "notrequired") st = eng::ConsentStatus::NotRequired;
      else if (v == "obtained") st = eng::ConsentStatus::Obtained;
      else return fail(error, "consent status: expected unknown, required, notrequired or obtained, got '" + v + "'"), std::nullopt;
      edits.push_back([st](eng::SimSettings& s) { s.consentStatus = st; });
    } else if (w[i] == "update") {
      if (v != "ok" && v != "fails") return fail(error, "consent update: expected ok or fails"), std::nullopt;
      bool fails = v == "fails";
      edits.push_back([fails](eng::SimSettings& s) { s.consentUpdateFails = fails; });
    } else {
      return fail(error, "consent: unknown option '" + w[i] + "' (form, status, update, dismiss, accept)"), std::nullopt;
    }
  }
  // Catches the bare word consent, for which the loop never runs.
  if (edits.empty()) return fail(error, "consent: expected form, status, dismiss or accept"), std::nullopt;
  return Action([edits](std::string&) {
    for (auto& e : edits) e(eng::SimSettings::get());
    return true;
  });
}

// --- remoteconfig

std::optional<Action> parseRemote(const std::vector<std::string>& w, std::string& error) {
  // Reachability is required and comes first, so the list of edits is never empty and the option
  // pairs start at word 2.
  if (w.size() < 2 || (w[1] != "reachable" && w[1] != "unreachable"))
    return fail(error, "remoteconfig: expected reachable or unreachable first"), std::nullopt;
  std::vector<std::function<void(eng::SimSettings&)>> edits;
  bool reachable = w[1] == "reachable";
  edits.push_back([reachable](eng::SimSettings& s) { s.remoteReachable = reachable; });
  for (size_t i = 2; i < w.size(); i += 2) {
    if (i + 1 >= w.size()) return fail(error, "remoteconfig: '" + w[i] + "' needs a value"), std::nullopt;
    const std::string& v = w[i + 1];
    if (w[i] == "signin") {
      if (v != "ok" && v != "fail") return fail(error, "remoteconfig signin: expected ok or fail"), std::nullopt;
      bool ok = v == "ok";
      edits.push_back([ok](eng::SimSettings& s) { s.remoteSignInOk = ok; });
    } else if (w[i] == "RemoveAds") {
      // Three states are needed because none means that the value is missing, which differs from
      // false.
      eng::RemoteBool value;
      if (v == "true") value = eng::RemoteBool::True;
      else if (v == "false") value = eng::RemoteBool::False;
      else if (v == "none") value = eng::RemoteBool::Missing;
      else return fail(error, "remoteconfig RemoveAds: expected true, false or none"), std::nullopt;
      edits.push_back([value](eng::SimSettings& s) { s.remoteRemoveAds = value; });
    } else if (w[i] == "delay") {
      auto secs = number(v, 0, 3600);
      if (!secs) return fail(error, "remoteconfig delay: '" + v + "' is not a number of seconds from 0 to 3600"), std::nullopt;
      float d = float(*secs);
      edits.push_back([d](eng::SimSettings& s) { s.remoteDelaySeconds = d; });
    } else {
      return fail(error, "remoteconfig: unknown option '" + w[i] + "' (signin, RemoveAds, delay)"), std::nullopt;
    }
  }
  return Action([edits](std::string&) {
    for (auto& e : edits) e(eng::SimSettings::get());
    return true;
  });
}

// Picks the parser by the first word. The verbs here and in isServiceCommand must stay the same,
// or a line could be recognised and then refused.
std::optional<Action> parse(const std::vector<std::string>& words, std::string& error) {
  if (words.empty()) return fail(error, "empty command"), std::nullopt;
  const std::string& verb = words[0];
  if (verb == "platform") return parsePlatform(words, error);
  if (verb == "adsim") return parseAdsim(words, error);
  if (verb == "consent") return parseConsent(words, error);
  if (verb == "remoteconfig") return parseRemote(words, error);
  return fail(error, "'" + verb + "' is not a service command"), std::nullopt;
}

}  // namespace

// Looks at the first word only, so a true result does not mean that the rest of the line is well
// formed.
bool isServiceCommand(const std::vector<std::string>& words) {
  return !words.empty() &&
         (words[0] == "platform" || words[0] == "adsim" || words[0] == "consent" || words[0] == "remoteconfig");
}

// Leaves the services alone because the Action is built but not run.
bool checkServiceCommand(const std::vector<std::string>& words, std::string& error) {
  return parse(words, error).has_value();
}

bool applyServiceCommand(const std::vector<std::string>& words, std::string& error) {
  auto action = parse(words, error);
  // A line that did not parse stops at the first operand, with error already set. Otherwise the
  // result is that of the Action, which can fill error itself.
  return action && (*action)(error);
}

}  // namespace ScriptedPlay
