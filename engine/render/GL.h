/*
 * Gives each listed GL function a pointer in eng::gl, shared by all code that includes this
 * header. load() has to succeed before a call is made through the pointers, and unload() ends
 * their use. Code that keeps a GL name can store generation() beside it and compare later: a
 * different number means that the name came from a context that is gone, and because GL hands out
 * the same small numbers again, using or deleting it could hit an unrelated object in the new
 * context. The prototype switch is set before the GLES header because that header reads it when it
 * is included; the types and constants still come from there.
 */
#pragma once
// OpenGL ES 3.0 entry points, loaded at run time through the host's loader (SDL_GL_GetProcAddress),
// so the engine links no GL library and runs headless without one. Call as gl::Clear(...).
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace eng::gl {

// The single list of GL functions that the engine can call. X is a macro taking two arguments: the
// function pointer type from the GLES header, which carries the parameters and the calling
// convention, and the GL name without its gl prefix, so glClear is listed as Clear. A function
// that is not listed, such as glMapBufferRange, has no gl:: name until it gets a line here. Since
// load() fails when one entry point is missing, each new line is also one more function that a
// context must provide. Every line but the last ends in a backslash, as the list is one macro.
#define ENG_GL_FUNCTIONS(X)                                                   \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                    \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                      \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                          \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                          \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                              \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                        \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                            \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                            \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                \
  X(PFNGLBUFFERDATAPROC, BufferData)                                          \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                  \
  X(PFNGLCLEARPROC, Clear)                                                    \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                  \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                          \
  X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                        \
  X(PFNGLCOLORMASKPROC, ColorMask)                                            \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                    \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                    \
  X(PFNGLCREATESHADERPROC, CreateShader)                                      \
  X(PFNGLCULLFACEPROC, CullFace)                                              \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                    \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                          \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                    \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                      \
  X(PFNGLDELETESYNCPROC, DeleteSync)                                          \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                  \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                          \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                            \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                            \
  X(PFNGLDISABLEPROC, Disable)                                                \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)              \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                          \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                        \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                        \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                      \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                    \
  X(PFNGLENABLEPROC, Enable)                                                  \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                \
  X(PFNGLFENCESYNCPROC, FenceSync)                                            \
  X(PFNGLFINISHPROC, Finish)                                                  \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                      \
  X(PFNGLFRONTFACEPROC, FrontFace)                                            \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                          \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                  \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                              \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                        \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                \
  X(PFNGLGETERRORPROC, GetError)                                              \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                      \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                        \
  X(PFNGLGETSTRINGPROC, GetString)                                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                          \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                        \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                        \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                    \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                          \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                          \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                        \
  X(PFNGLSCISSORPROC, Scissor)                                                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                      \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                          \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                    \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                            \
  X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                          \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                            \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                            \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                            \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                          \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                            \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                          \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                              \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                          \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                  \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                        \
  X(PFNGLVIEWPORTPROC, Viewport)

// Turns one entry into a declaration: X(PFNGLCLEARPROC, Clear) becomes extern PFNGLCLEARPROC
// Clear; and a call to gl::Clear(mask) then goes through that pointer with its argument checked
// against the GL type. The extern matters, because without it each source file that includes this
// header would define its own set of pointers and the program would fail to link. Each pointer
// therefore needs exactly one definition, in one source file.
#define ENG_GL_DECLARE(type, name) extern type name;
// Expands the list inside eng::gl, so the short names do not clash with other code's Clear, Enable
// or Finish. No semicolon follows, since each declaration brings its own. The helper macro is
// removed right after, as macros ignore namespaces and would reach into every including file,
// while ENG_GL_FUNCTIONS stays defined and can be expanded again with another X.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Loads every entry point; false (and nothing usable) when one is missing.
bool load(ProcLoader loader);
// The context is going away: GL objects made under it are forgotten, not deleted.
void unload();
// Entry points loaded and a context current: GL objects may be made and used.
bool available();
// Increases with every load, so an object can tell whether its GL name belongs to the live context.
unsigned generation();

}  // namespace eng::gl
