#pragma once
// The C++ layer over an opened document: closed with fpDocClose when the
// holder goes.
#include <memory>

#include "doc/model/document_open.h"

namespace folvo {

struct DocClose {
  void operator()(FPDoc* doc) const { fpDocClose(doc); }
};
using OpenDocPtr = std::unique_ptr<FPDoc, DocClose>;

}  // namespace folvo
