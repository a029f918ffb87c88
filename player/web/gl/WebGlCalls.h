/*
 * Declares, with C linkage, the WebGL functions that this layer ends up calling. A GL 1.x call
 * from the program enters under its plain gl name, is recorded or translated in the WebGl*.cpp
 * files, and reaches WebGL through these names. Inside the layer the choice of name therefore
 * matters: a plain gl name goes through the layer's own handling, while an emscripten_ name goes
 * straight to WebGL and leaves the recorded state as it was. The functions act on the current
 * WebGL context, so one must be current before the first call.
 */
#pragma once

// WebGL's own calls, reached by their emscripten_ names: the GL 1.x names
// they would take are answered by this layer (WebGl*.cpp).
#include <GL/gl.h>

extern "C" {
void emscripten_glEnable(GLenum);
void emscripten_glDisable(GLenum);
void emscripten_glClear(GLbitfield);
void emscripten_glClearColor(GLfloat, GLfloat, GLfloat, GLfloat);
// Clear depth and depth range are floats in WebGL, where GL 1.x takes doubles; the f names mark
// that.
void emscripten_glClearDepthf(GLfloat);
void emscripten_glClearStencil(GLint);
void emscripten_glDepthFunc(GLenum);
void emscripten_glDepthRangef(GLfloat, GLfloat);
void emscripten_glViewport(GLint, GLint, GLsizei, GLsizei);
void emscripten_glScissor(GLint, GLint, GLsizei, GLsizei);
void emscripten_glCullFace(GLenum);
void emscripten_glBlendFunc(GLenum, GLenum);
void emscripten_glPolygonOffset(GLfloat, GLfloat);
void emscripten_glStencilFunc(GLenum, GLint, GLuint);
void emscripten_glStencilOp(GLenum, GLenum, GLenum);
void emscripten_glLineWidth(GLfloat);
void emscripten_glFinish();
GLenum emscripten_glGetError();
void emscripten_glGetIntegerv(GLenum, GLint*);
void emscripten_glGetFloatv(GLenum, GLfloat*);
void emscripten_glGenTextures(GLsizei, GLuint*);
void emscripten_glDeleteTextures(GLsizei, const GLuint*);
void emscripten_glBindTexture(GLenum, GLuint);
void emscripten_glTexParameteri(GLenum, GLenum, GLint);
void emscripten_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
void emscripten_glGenerateMipmap(GLenum);
void emscripten_glPixelStorei(GLenum, GLint);
void emscripten_glReadPixels(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
void emscripten_glColorMask(GLboolean, GLboolean, GLboolean, GLboolean);
GLuint emscripten_glCreateShader(GLenum);
void emscripten_glShaderSource(GLuint, GLsizei, const char* const*, const GLint*);
void emscripten_glCompileShader(GLuint);
void emscripten_glGetShaderiv(GLuint, GLenum, GLint*);
void emscripten_glGetShaderInfoLog(GLuint, GLsizei, GLsizei*, char*);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint, GLuint);
// Takes effect at the next link of the program, so it has to come before emscripten_glLinkProgram.
void emscripten_glBindAttribLocation(GLuint, GLuint, const char*);
void emscripten_glLinkProgram(GLuint);
void emscripten_glUseProgram(GLuint);
GLint emscripten_glGetUniformLocation(GLuint, const char*);
void emscripten_glUniform1i(GLint, GLint);
void emscripten_glUniform1f(GLint, GLfloat);
void emscripten_glUniform2fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform4fv(GLint, GLsizei, const GLfloat*);
void emscripten_glUniform1iv(GLint, GLsizei, const GLint*);
void emscripten_glUniformMatrix3fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*);
void emscripten_glGenBuffers(GLsizei, GLuint*);
void emscripten_glDeleteBuffers(GLsizei, const GLuint*);
void emscripten_glBindBuffer(GLenum, GLuint);
void emscripten_glBufferData(GLenum, GLsizeiptr, const void*, GLenum);
// The last argument is a byte offset into the bound array buffer, not the address of client
// memory.
void emscripten_glVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
void emscripten_glEnableVertexAttribArray(GLuint);
void emscripten_glDisableVertexAttribArray(GLuint);
// Gives the value that an attribute takes for all vertices while its array is disabled.
void emscripten_glVertexAttrib4f(GLuint, GLfloat, GLfloat, GLfloat, GLfloat);
void emscripten_glDrawElements(GLenum, GLsizei, GLenum, const void*);
void emscripten_glActiveTexture(GLenum);
void emscripten_glGenVertexArrays(GLsizei, GLuint*);
void emscripten_glDeleteVertexArrays(GLsizei, const GLuint*);
void emscripten_glBindVertexArray(GLuint);
}  // extern "C"
