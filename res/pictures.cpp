#include "res/pictures.h"

#include <array>

namespace vrel {
namespace {

constexpr std::array<int, 34> kPictureIds{157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168,
                                          169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180,
                                          181, 182, 183, 184, 185, 186, 187, 188, 205, 206};

}  // namespace

const int* PictureIdsBegin() { return kPictureIds.data(); }
const int* PictureIdsEnd() { return kPictureIds.data() + kPictureIds.size(); }

}  // namespace vrel
