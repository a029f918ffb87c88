#pragma once

#include <memory>
#include <vector>

class CTreeElm;

// A list of light-scene elements that owns them while handing out the plain
// element vector the host's tree walks; elements go last first.
template <typename T>
class COwnedElms {
 public:
  COwnedElms() = default;
  COwnedElms(const COwnedElms&) = delete;
  COwnedElms& operator=(const COwnedElms&) = delete;
  ~COwnedElms() { Clear(); }

  T* Append(std::unique_ptr<T> element) {
    T* added = element.release();
    m_items.push_back(added);
    return added;
  }
  void Clear() {
    while (!m_items.empty()) {
      delete static_cast<T*>(m_items.back());
      m_items.pop_back();
    }
  }
  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  T* operator[](size_t i) const { return static_cast<T*>(m_items[i]); }
  std::vector<CTreeElm*>& Items() { return m_items; }
  const std::vector<CTreeElm*>& Items() const { return m_items; }

 private:
  std::vector<CTreeElm*> m_items;  // each a T, owned
};
