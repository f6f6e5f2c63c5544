#include "document/slide_id_list.h"

#include <algorithm>

namespace slides::document {

SlideIdList::SlideIdList(const std::vector<std::string>& ids) {
  slots_.reserve(ids.size());
  for (const std::string& id : ids) push_back(id);
}

const std::string& SlideIdList::keep(std::string_view id) {
  // A store holding more than twice the ids this list lists, most of them
  // taken out of it or of its copies, is left to those copies: the list
  // moves to a store of its own first. That happens after as many
  // insertions as the list is long, so it costs a constant per insertion.
  constexpr size_t kSlack = 64;
  if (store_ == nullptr) {
    store_ = std::make_shared<Store>();
  } else if (store_->texts.size() > 2 * slots_.size() + kSlack) {
    auto own = std::make_shared<Store>();
    for (const std::string*& slot : slots_) slot = &own->texts.emplace_back(*slot);
    store_ = std::move(own);
  }
  return store_->texts.emplace_back(id);
}

SlideIdList SlideIdList::put_into(const SlideIdList& base, size_t at, const std::string& id) {
  SlideIdList out;
  out.base_ = &base;
  out.at_ = at;
  out.put_ = &id;
  return out;
}

SlideIdList SlideIdList::taken_from(const SlideIdList& base, size_t at) {
  SlideIdList out;
  out.base_ = &base;
  out.at_ = at;
  return out;
}

SlideIdList SlideIdList::applied_to(SlideIdList&& base) && {
  if (base_ == nullptr) return std::move(*this);
  SlideIdList out = std::move(base);
  if (put_ != nullptr) out.insert(at_, *put_);
  else out.erase(at_);
  return out;
}

void SlideIdList::insert(size_t at, std::string_view id) {
  slots_.insert(at, &keep(id));
}

void SlideIdList::erase(size_t at) { slots_.erase(at); }

void SlideIdList::clear() {
  slots_.clear();
  store_.reset();
}

bool operator==(const SlideIdList& a, const SlideIdList& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace slides::document
