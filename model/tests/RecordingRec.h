#pragma once

#include <vector>

#include "core/scene/element/TreeElm.h"
#include "model/document/undo/UndoRec.h"

// A record that logs what happens to it and adds one element of its own,
// which logs its destruction.
class RecordingRec : public CUndoRec {
 public:
  struct Log {
    std::vector<int> undone;
    std::vector<int> redone;
    std::vector<int> destroyed;
    int freedElements = 0;
  };

  class Element : public CTreeElm {
   public:
    explicit Element(Log& log, int8_t category = kCategoryAtt) : m_log(log) {
      m_category = category;
      SetAlive(true);
    }
    ~Element() override { ++m_log.freedElements; }

   private:
    Log& m_log;
  };

  RecordingRec(Log& log, int id) : m_log(log), m_id(id) {
    auto* element = new Element(log);
    element->SetAlive(false);  // the record has not been applied yet
    m_added.push_back(element);
  }
  // The live element stands for one the document would own and free.
  ~RecordingRec() override {
    m_log.destroyed.push_back(m_id);
    for (CTreeElm*& element : m_added) {
      if (element->IsAlive()) {
        delete element;
        element = nullptr;
      }
    }
    std::erase(m_added, nullptr);
  }

  int Undo(CModelDoc* doc) override {
    m_log.undone.push_back(m_id);
    return CUndoRec::Undo(doc);
  }
  int Redo(CModelDoc* doc) override {
    m_log.redone.push_back(m_id);
    return CUndoRec::Redo(doc);
  }

 private:
  Log& m_log;
  int m_id;
};
