#pragma once
// Free helpers over skeleton nodes: durations, slot visibility, animation picks, debug listings.
// Names compare exactly (case-sensitive) unless said otherwise.
#include <string>

namespace zv { class SkeletonAnimation; }

/// Seconds of the named animation; 0 when the skeleton has none of that name.
float GetAnimationDuration(zv::SkeletonAnimation* skeleton, const std::string& name);
/// The slot's alpha to 0 (drawn transparent) or 1. An unknown slot is logged and left alone.
void HideSlot(zv::SkeletonAnimation* skeleton, const std::string& slotName);
void ShowSlot(zv::SkeletonAnimation* skeleton, const std::string& slotName);
/// Alpha 0 (1) for every slot whose name contains `part`, in the data's slot order, with logs.
void HideSlotSubStr(zv::SkeletonAnimation* skeleton, const std::string& part);
void ShowSlotSubStr(zv::SkeletonAnimation* skeleton, const std::string& part);
/// True when track 0 currently plays the named animation (other tracks are not looked at).
bool CompareRunningAnimation(zv::SkeletonAnimation* skeleton, const std::string& name);
/// One of the animations whose lower-cased name contains "tap", as written, picked at random;
/// "NOTFOUND" when there is none.
std::string GetRandomTapAnimation(zv::SkeletonAnimation* skeleton);
/// Log listings: "name,duration" per animation; slot names; bone names; "X:%f,Y:%f" per bone.
void PrintAllAnimation(zv::SkeletonAnimation* skeleton);
void PrintAllSlots(zv::SkeletonAnimation* skeleton);
void PrintAllBones(zv::SkeletonAnimation* skeleton);
void PrintAllBonesPosition(zv::SkeletonAnimation* skeleton);
