/*
 * Replays the logged calls on one path up to the first injected fault to find the byte range that
 * the faulted call covered, then keeps as much of the file as that range or the cut length
 * reaches, whichever is longer.
 */
#include "cut_file.h"

#include <algorithm>

namespace zok::fuzz {

std::optional<HitCall> FaultedCall(const std::vector<testing::CallRecord>& log) {
  const auto hit = std::find_if(log.begin(), log.end(), [](const testing::CallRecord& call) { return call.injected; });
  if (hit == log.end()) return std::nullopt;
  std::size_t start = 0;
  std::size_t handed = 0;
  for (auto call = log.begin(); call <= hit; ++call) {
    if (call->path != hit->path) continue;
    // A failed call has a negative result and counts as no bytes.
    const auto got = static_cast<std::size_t>(std::max(call->result, 0L));
    if (call->kind == testing::CallKind::Open) start = handed = 0;
    // Reads follow on: after one of 10 bytes, one of 6 covers 10 to 16.
    if (call->kind == testing::CallKind::Read) start = handed;
    if (call->kind == testing::CallKind::Map) start = static_cast<std::size_t>(call->offset);
    if (call->kind == testing::CallKind::Read || call->kind == testing::CallKind::Map) handed = start + got;
  }
  return HitCall{hit->kind, start, handed};
}

std::string AsRead(std::string_view file, const std::vector<testing::CallRecord>& log, std::size_t cut) {
  const std::optional<HitCall> hit = FaultedCall(log);
  if (!hit) return std::string(file);
  const std::size_t taken = hit->kind == testing::CallKind::Map ? hit->start : hit->end;
  return std::string(file.substr(0, std::max(taken, cut)));
}

}  // namespace zok::fuzz
