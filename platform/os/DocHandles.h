#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The handle table of an engine: its open documents in the order they were
// made, the current one, and the pending record (the half-done step of an
// interactive tool) that belongs to the current document. A handle the host
// passes in counts only when it is one of the open documents; each document
// parks its own pending record in a slot of its own while another is current.
namespace orv {

template <typename Doc, typename Pending>
class DocHandles {
 public:
  using Parked = std::unique_ptr<Pending> Doc::*;

  DocHandles(std::vector<std::unique_ptr<Doc>>& docs, Doc*& current, std::unique_ptr<Pending>& pending, Parked parked)
      : m_docs(docs), m_current(current), m_pending(pending), m_parked(parked) {}

  // The open document of a handle, else null; its position in `index`, or -1.
  Doc* Find(const void* handle, int* index = nullptr) const {
    for (std::size_t i = 0; i < m_docs.size(); ++i) {
      if (handle != nullptr && m_docs[i].get() == handle) {
        if (index != nullptr) *index = static_cast<int>(i);
        return m_docs[i].get();
      }
    }
    if (index != nullptr) *index = -1;
    return nullptr;
  }

  // Adds a new document and makes it current; returns it.
  Doc* Add(std::unique_ptr<Doc> doc) {
    Doc* added = doc.get();
    m_docs.push_back(std::move(doc));
    MakeCurrent(added);
    return added;
  }

  // Makes `doc` current: the document current before parks the pending
  // record, and `doc` takes up the one it parked. Returns the document that
  // was current before.
  Doc* MakeCurrent(Doc* doc) {
    Doc* previous = m_current;
    if (previous == doc) return previous;
    if (previous != nullptr) previous->*m_parked = std::move(m_pending);
    m_pending.reset();
    m_current = doc;
    if (doc != nullptr) m_pending = std::move(doc->*m_parked);
    return previous;
  }

  // Takes the document off the list: the current one leaves no current
  // document and no pending record. The document, or null when it was not open.
  std::unique_ptr<Doc> Remove(const Doc* doc) {
    if (m_current == doc) {
      m_current = nullptr;
      m_pending.reset();
    }
    const auto at = std::find_if(m_docs.begin(), m_docs.end(),
                                 [doc](const std::unique_ptr<Doc>& held) { return held.get() == doc; });
    if (at == m_docs.end()) return nullptr;
    std::unique_ptr<Doc> owned = std::move(*at);
    m_docs.erase(at);
    return owned;
  }

  // The newest open document, else null: documents are closed newest first.
  Doc* Newest() const { return m_docs.empty() ? nullptr : m_docs.back().get(); }

 private:
  std::vector<std::unique_ptr<Doc>>& m_docs;
  Doc*& m_current;
  std::unique_ptr<Pending>& m_pending;
  Parked m_parked;
};

}  // namespace orv
