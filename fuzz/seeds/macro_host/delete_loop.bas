Sub Main()
  On Error Resume Next
  For i = 1 To 50
    ActivePresentation.Slides(1).Shapes(1).Delete
    ActivePresentation.Slides(2).Delete
  Next
End Sub
