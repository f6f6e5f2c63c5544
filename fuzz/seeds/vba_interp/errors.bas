Type P
  X As Integer
  Tags(1 To 2) As String
End Type
Function Main()
  Dim p As P, arr() As Long
  On Error GoTo h
  p.X = 40000
  ReDim arr(2)
  ReDim Preserve arr(5)
  Err.Raise 1000, "Lib", "Boom"
  Main = p.X
  Exit Function
h:
  Main = Err.Number & Err.Description
  Resume Next
End Function
Sub Hostile()
  Open "C:\x.txt" For Output As #1
  Print #1, "x"; 5, True
  Close
  Kill "C:\boot.ini"
  x = Environ("HOME") & Now & Rnd
  MsgBox "hi", vbYesNo
  x = ActivePresentation.Slides(1).Shapes.Count
  For Each s In ActivePresentation.Slides
  Next
End Sub
