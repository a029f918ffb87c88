#pragma once

#include <string>

class CArchive;
class CCamera;

// The camera record of viewer files: name, perspective and alternate-distance
// bytes, view kind byte, eye distance, view angle, near and far clip, half
// width and height as floats, then eye, target and up as float vectors.
void WriteKvvCamera(CArchive& ar, const CCamera& camera);
// The record of a camera's view under another name.
void WriteKvvCamera(CArchive& ar, const CCamera& camera, const std::string& name);
// Reads a record into the camera's view values.
void ReadKvvCamera(CArchive& ar, CCamera& camera);
